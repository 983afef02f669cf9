#pragma once

#include "files/FileResult.h"

#include <juce_core/juce_core.h>

/** Where the pictures handed to other applications are written: a folder of the maker's name
    in the user's pictures folder, one PNG per send, never overwriting an earlier one. */
namespace sendToPictureFile
{
/** The folder pictures/<maker>/ into made, made when missing; a failure (made left invalid) when
    it cannot be made. */
FileResult folder (const juce::File& picturesFolder, const juce::String& makerName, juce::File& made);

/** "<base>.png", or when that exists "<base>(1).png", "<base>(2).png" and so on, the first
    that does not exist. A base that is empty or names no plain file gets "Picture". */
juce::File firstFree (const juce::File& folder, const juce::String& baseName);
} // namespace sendToPictureFile
