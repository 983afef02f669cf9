/*
 * Hands out the installed host, or a built-in one with default answers, through one atomic
 * pointer.
 */
#include "layers/LayerHost.h"

#include <atomic>

namespace
{
std::atomic<LayerHost*> installedHost { nullptr };
} // namespace

LayerHost& LayerHost::get()
{
    static LayerHost builtIn;
    auto* host = installedHost.load();
    return host != nullptr ? *host : builtIn;
}

void LayerHost::install (LayerHost* host)
{
    installedHost.store (host);
}
