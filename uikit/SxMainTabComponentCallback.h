#pragma once

class SxMainTabComponent;

/** Told when a control page becomes the selected one. */
class SxMainTabComponentCallback
{
public:
    virtual ~SxMainTabComponentCallback() = default;

    virtual void pageSelected (SxMainTabComponent* /*page*/) {}
};
