#pragma once

/** The data embedded in the program at build time (every file of resources/embedded), found
    by its file name with the full stop made an underscore ("icon.png" as "icon_png").
    Gives nullptr and size 0 for a null or empty name and for a name it does not hold.
*/
const char* getEmbeddedResource (const char* resourceName, int& size);
