#pragma once

/** Whom the running session works for: the user alone, a host application that handed over
    its picture through a plug-in, or the photo library's editing extension. The numbers are the
    ones the exchange with the hosts and the saved state use.

    Two values are only ever asked about, never held: anyPluginHost stands for every host that
    hands over a picture (photoshop, aperture, lightroom, applePhotos, paintShop, affinityPhoto),
    touchHost for the two kinds of the touch platform.
*/
enum class HostKind : int
{
    standalone = 0,
    anyPluginHost = 1,
    photoshop = 2,   // Photoshop and Photoshop Elements: exchange files
    aperture = 3,    // edited in place; no detection rule sets it
    lightroom = 4,   // edited in place
    touchPlatform = 5,
    touchPlatformAlternate = 6,
    touchHost = 7,
    applePhotos = 8, // edited in place, with the ".photosData" sidecar
    paintShop = 9,   // exchange files
    affinityPhoto = 10 // exchange files in Affinity Photo's own container folder
};
