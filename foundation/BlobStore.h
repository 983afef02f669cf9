#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

struct sqlite3;

/** Named images kept in an SQLite database in the product's Application Support folder: one
    table "(key TEXT PRIMARY KEY, value BLOB)" per image group, each value an image file's bytes
    XOR-ed with blobStoreScrambleByte. The program only reads it; every call opens and closes
    its own connection. Table names are always quoted as identifiers and keys bound as
    parameters, so no name or key changes what a statement does.
*/

/** The byte every stored value byte is XOR-ed with; whatever fills a database uses it too. */
inline constexpr uint8_t blobStoreScrambleByte = 0xa6;

/** The database file of that name in the product's Application Support folder. */
juce::File blobStoreDatabaseFile (const juce::String& fileName);

/** Creates the table in an open database when it is missing; failures are ignored. */
void blobStoreCreateTable (sqlite3* database, const juce::String& tableName);

/** The keys of all rows of the table, in the order SQLite returns them; rows whose key is NULL
    are left out. The database and table are created when missing.
*/
juce::StringArray blobStoreListKeys (const juce::String& tableName, const juce::String& fileName);

/** The unscrambled value stored under the key, or an empty block. */
juce::MemoryBlock blobStoreReadValue (const juce::String& key, const juce::String& tableName,
                                      const juce::String& fileName);

/** The value decoded as a picture, or a null image when it is empty or does not decode. */
juce::Image blobStoreLoadImage (const juce::String& key, const juce::String& tableName,
                                const juce::String& fileName);
