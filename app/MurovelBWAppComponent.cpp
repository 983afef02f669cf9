#include "app/MurovelBWAppComponent.h"

#include "layers/BlackWhite.h"
#include "layers/MurovelBlackWhite.h"
#include "layers/MurovelInfrared.h"

MurovelBWAppComponent::MurovelBWAppComponent()
{
    currentVersionNumber = versionNumber;
}

void MurovelBWAppComponent::registerEffectLayers()
{
    addEffectToCategory (keepEffectPrototype (std::make_unique<BlackWhite>()));
    addEffectToCategory (keepEffectPrototype (std::make_unique<MurovelBlackWhite>()));
    addEffectToCategory (keepEffectPrototype (std::make_unique<MurovelInfrared>()));
}
