/*
 * Draws a picture into a one-page PDF with cairo, lists the CUPS print queues and submits PDF
 * files to them. The steps are linked by a file path and a queue name: the PDF has to be complete
 * before it is submitted. Drawing and submitting report failure through an error string, whereas
 * listing just gives an empty list.
 */
#include "platform/PrintService.h"

#include "platform/StraightArgbImage.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <cups/cups.h>

namespace platform
{
bool writePicturePdf (const StraightArgbImage& picture, float pageWidth, float pageHeight,
                      juce::Rectangle<float> pictureArea, const juce::File& pdf, juce::String& error)
{
    const int width = picture.getWidth(), height = picture.getHeight();
    if (picture.getPixels() == nullptr || width <= 0 || height <= 0)
    {
        error = "There is no picture to print.";
        return false;
    }

    auto* image = cairo_image_surface_create (CAIRO_FORMAT_RGB24, width, height);
    // cairo reports failure through the surface's status and not with a null pointer, and even a
    // failed surface is released with destroy.
    if (cairo_surface_status (image) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy (image);
        error = "There is not enough memory to print the picture.";
        return false;
    }

    // cairo keeps each pixel as one native 32-bit word 0x00RRGGBB.
    cairo_surface_flush (image);
    auto* rows = cairo_image_surface_get_data (image);
    // cairo may pad its rows, so they are found by stride and not by width x 4.
    const int stride = cairo_image_surface_get_stride (image);
    for (int y = 0; y < height; ++y)
    {
        const auto* src = picture.getPixels() + (size_t) y * picture.getBytesPerRow();
        // The alpha byte src[0] is left out: red 0x10, green 0x20, blue 0x30 become 0x00102030,
        // whatever the alpha.
        auto* dst = reinterpret_cast<uint32_t*> (rows + (size_t) y * (size_t) stride);
        for (int x = 0; x < width; ++x, src += 4)
            dst[x] = ((uint32_t) src[1] << 16) | ((uint32_t) src[2] << 8) | src[3];
    }
    // The pixels were changed without cairo's drawing calls, so it has to be told before it uses
    // the surface as a source.
    cairo_surface_mark_dirty (image);

    auto* document = cairo_pdf_surface_create (pdf.getFullPathName().toRawUTF8(), pageWidth, pageHeight);
    auto* cr = cairo_create (document);
    // Moving before scaling keeps the offset in points. A picture 4000 pixels wide in an area of
    // 400 points is scaled by 0.1, so its right edge lands 400 points from the area's left.
    cairo_translate (cr, pictureArea.getX(), pictureArea.getY());
    cairo_scale (cr, pictureArea.getWidth() / (double) width, pictureArea.getHeight() / (double) height);
    cairo_set_source_surface (cr, image, 0.0, 0.0);
    cairo_pattern_set_filter (cairo_get_source (cr), CAIRO_FILTER_GOOD);
    cairo_paint (cr);
    cairo_show_page (cr);
    // The context keeps its first error, so one check after all the drawing is enough, but it must
    // come before the context is destroyed.
    const auto drawn = cairo_status (cr);
    cairo_destroy (cr);
    // Finishing writes out the rest of the PDF, so a failure to write may show in the surface's
    // status only after this.
    cairo_surface_finish (document);
    const auto finished = cairo_surface_status (document);
    cairo_surface_destroy (document);
    cairo_surface_destroy (image);

    if (drawn != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS)
    {
        error = juce::String ("The page could not be made: ") + cairo_status_to_string (drawn != CAIRO_STATUS_SUCCESS ? drawn : finished);
        return false;
    }
    return true;
}

std::vector<PrinterInfo> listPrinters()
{
    std::vector<PrinterInfo> printers;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2 (CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i)
    {
        // An instance is a named set of options for a queue that has the same name; skipping it
        // keeps the queue from being listed twice.
        if (dests[i].instance != nullptr)
            continue;
        PrinterInfo info;
        info.name = juce::String::fromUTF8 (dests[i].name);
        info.isDefault = dests[i].is_default != 0;
        if (const char* media = cupsGetOption ("media", dests[i].num_options, dests[i].options))
            info.defaultMedia = juce::String::fromUTF8 (media);
        printers.push_back (info);
    }
    // Can be freed here because the list holds its own copies of the strings.
    cupsFreeDests (count, dests);
    return printers;
}

int submitPrintJob (const juce::String& printer, const juce::File& pdf, const juce::String& title, int copies,
                    const juce::String& media, juce::String& error)
{
    cups_option_t* options = nullptr;
    int numOptions = 0;
    // Adding an option can move the array, hence the pointer's address and the count carried from
    // call to call. A request for 0 copies prints 1.
    numOptions = cupsAddOption ("copies", juce::String (juce::jlimit (1, 999, copies)).toRawUTF8(), numOptions, &options);
    if (media.isNotEmpty())
        numOptions = cupsAddOption ("media", media.toRawUTF8(), numOptions, &options);
    numOptions = cupsAddOption ("document-format", "application/pdf", numOptions, &options);

    const int job = cupsPrintFile2 (CUPS_HTTP_DEFAULT, printer.toRawUTF8(), pdf.getFullPathName().toRawUTF8(),
                                    title.toRawUTF8(), numOptions, options);
    cupsFreeOptions (numOptions, options);
    // The error string is left as it was when the job is accepted.
    if (job == 0)
        error = juce::String::fromUTF8 (cupsLastErrorString());
    return job;
}
} // namespace platform
