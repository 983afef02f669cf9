#include "app/MurovelBWAppComponent.h"

MurovelBWAppComponent::MurovelBWAppComponent()
{
    currentVersionNumber = versionNumber;
}
