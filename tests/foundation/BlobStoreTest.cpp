/*
 * Checks reading of keys, values and images from SQLite tables whose values are stored XORed with
 * one byte. StoreFiller writes rows through its own connection, and the blobStore functions then
 * read the same database by its file name. The rows are committed only when the filler is
 * destroyed, which is why the tests that store rows keep it in an inner block before reading. The
 * fixture deletes the database after each test, so no rows carry over.
 */
#include "foundation/BlobStore.h"
#include "foundation/ProductServices.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <vector>

namespace
{
using testsupport::bytesOf;

// XOR with the same byte is its own inverse, so storing this result lets blobStoreReadValue give
// back the plain bytes.
juce::MemoryBlock scrambled (const juce::MemoryBlock& plain)
{
    juce::MemoryBlock block (plain);
    for (auto& byte : block)
        byte = (char) ((uint8_t) byte ^ blobStoreScrambleByte);
    return block;
}

/** Fills a database the way the program's databases are filled from outside. */
class StoreFiller
{
public:
    explicit StoreFiller (const juce::String& fileName)
    {
        sqlite3_open (blobStoreDatabaseFile (fileName).getFullPathName().toRawUTF8(), &database);
        sqlite3_exec (database, "BEGIN", nullptr, nullptr, nullptr); // one write for all rows
    }
    ~StoreFiller()
    {
        // Other connections see the rows from here on. Closing needs the statements finalised,
        // which insert has done before it returns.
        sqlite3_exec (database, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close (database);
    }

    /** Inserts a row; an absent key or value is stored as NULL. */
    void insert (const juce::String& table, std::optional<juce::String> key, std::optional<juce::MemoryBlock> value)
    {
        // Runs for each row, so it has to accept a table that is already there.
        blobStoreCreateTable (database, table);
        sqlite3_stmt* statement = nullptr;
        // Table names cannot be bound as parameters, so the name is quoted and inner quotes are
        // doubled: we"ird becomes "we""ird".
        const auto sql = "INSERT INTO \"" + table.replace ("\"", "\"\"") + "\" VALUES (?, ?)";
        // ASSERT_EQ needs a function returning void, and on failure it leaves only insert, not the
        // calling test.
        ASSERT_EQ (sqlite3_prepare_v2 (database, sql.toRawUTF8(), -1, &statement, nullptr), SQLITE_OK);
        // A parameter left unbound counts as NULL in SQLite. SQLITE_TRANSIENT makes SQLite take
        // its own copy of the data during the call.
        if (key)
            sqlite3_bind_text (statement, 1, key->toRawUTF8(), -1, SQLITE_TRANSIENT);
        if (value)
            sqlite3_bind_blob (statement, 2, value->getData(), (int) value->getSize(), SQLITE_TRANSIENT);
        EXPECT_EQ (sqlite3_step (statement), SQLITE_DONE);
        sqlite3_finalize (statement);
    }

    juce::StringArray tableNames()
    {
        juce::StringArray names;
        // A lambda without captures converts to the C callback type, so the list travels through
        // the void pointer. Returning anything but 0 would stop the query.
        sqlite3_exec (database, "SELECT name FROM sqlite_master WHERE type = 'table'",
                      [] (void* list, int, char** values, char**)
                      {
                          static_cast<juce::StringArray*> (list)->add (juce::String::fromUTF8 (values[0]));
                          return 0;
                      },
                      &names, nullptr);
        return names;
    }

private:
    sqlite3* database = nullptr;
};

juce::MemoryBlock pngOf (juce::Colour colour)
{
    // Unequal sides reveal a swapped width and height. The last argument skips the initial
    // clearing, as the next line fills the whole picture.
    juce::Image image (juce::Image::RGB, 2, 3, false);
    image.clear (image.getBounds(), colour);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

// Shares one database name among the tests. TearDown runs after the test body, when local
// StoreFiller objects have already closed their connections.
class BlobStoreTest : public ::testing::Test
{
protected:
    void TearDown() override { blobStoreDatabaseFile (file).deleteFile(); }

    const juce::String file { "store-test.db" };
};

TEST_F (BlobStoreTest, DatabaseLivesInTheProductsSupportFolder)
{
    EXPECT_EQ (blobStoreDatabaseFile ("images.db"),
               ProductServices::get().getApplicationSupportFolder().getChildFile ("images.db"));
}

TEST_F (BlobStoreTest, MissingTableIsCreatedAndReadsEmpty)
{
    // Listing keys is enough to create both the file and the table, though nothing was stored.
    EXPECT_TRUE (blobStoreListKeys ("Thumbs", file).isEmpty());
    EXPECT_TRUE (blobStoreDatabaseFile (file).existsAsFile());
    EXPECT_TRUE (blobStoreReadValue ("anything", "Other", file).isEmpty());
    EXPECT_FALSE (blobStoreLoadImage ("anything", "Other", file).isValid());

    // Opened last, so that it sees the tables made by the calls above; Other came from a mere
    // read.
    StoreFiller filler (file);
    EXPECT_EQ (filler.tableNames(), juce::StringArray ({ "Thumbs", "Other" }));
}

TEST_F (BlobStoreTest, KeysAreListedInStoredOrderWithoutNulls)
{
    {
        StoreFiller filler (file);
        // The values of b and a are not read back, so they can stay unscrambled; only the last
        // row's value is checked.
        filler.insert ("Thumbs", juce::String ("b"), juce::MemoryBlock ("1", 1));
        filler.insert ("Thumbs", std::nullopt, juce::MemoryBlock ("2", 1));
        filler.insert ("Thumbs", juce::String ("a"), juce::MemoryBlock ("3", 1));
        filler.insert ("Thumbs", juce::String::fromUTF8 ("K\xc3\xb6rnung"), scrambled (juce::MemoryBlock ("4", 1)));
    }

    const auto keys = blobStoreListKeys ("Thumbs", file);
    const auto umlaut = juce::String::fromUTF8 ("K\xc3\xb6rnung");
    // Four rows give three keys: the NULL one is skipped, and b stays ahead of a, so the list is
    // not sorted.
    EXPECT_EQ (keys, juce::StringArray (juce::String ("b"), juce::String ("a"), umlaut));

    // A listed key reads its own value back, non-ASCII keys included.
    EXPECT_EQ (bytesOf (blobStoreReadValue (keys[2], "Thumbs", file)), std::vector<uint8_t> ({ '4' }));
}

TEST_F (BlobStoreTest, ValuesAreUnscrambledAndEmptyOrNullValuesReadEmpty)
{
    const auto png = pngOf (juce::Colour (10, 200, 30));
    {
        StoreFiller filler (file);
        filler.insert ("Grains", juce::String ("picture"), scrambled (png));
        // The length is given explicitly because the data begins with a zero byte, which would end
        // a C string.
        filler.insert ("Grains", juce::String ("bytes"), scrambled (juce::MemoryBlock ("\x00\xa6\xff", 3)));
        filler.insert ("Grains", juce::String ("empty"), juce::MemoryBlock());
        filler.insert ("Grains", juce::String ("null"), std::nullopt);
        filler.insert ("Grains", juce::String ("text"), scrambled (juce::MemoryBlock ("not a picture", 13)));
    }

    EXPECT_EQ (bytesOf (blobStoreReadValue ("picture", "Grains", file)), bytesOf (png));
    EXPECT_EQ (bytesOf (blobStoreReadValue ("bytes", "Grains", file)), std::vector<uint8_t> ({ 0x00, 0xa6, 0xff }));

    const auto image = blobStoreLoadImage ("picture", "Grains", file);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 2);
    EXPECT_EQ (image.getHeight(), 3);
    // This is the last pixel of the 2 x 3 picture. PNG is lossless, so the colour must match
    // exactly.
    EXPECT_EQ (image.getPixelAt (1, 2), juce::Colour (10, 200, 30));

    for (const char* key : { "empty", "null", "missing" })
    {
        SCOPED_TRACE (key);
        EXPECT_TRUE (blobStoreReadValue (key, "Grains", file).isEmpty());
        EXPECT_FALSE (blobStoreLoadImage (key, "Grains", file).isValid());
    }
    // The value itself is readable here, but its bytes do not decode as a picture.
    EXPECT_FALSE (blobStoreLoadImage ("text", "Grains", file).isValid());
}

TEST_F (BlobStoreTest, TableNamesAndKeysNeverChangeTheStatement)
{
    const juce::String hostileTables[] = { "we\"ird", "x\"; DROP TABLE Safe; --", "select", "Grains WHERE 1=1" };
    const juce::String hostileKeys[] = { "it's", "'; DROP TABLE Safe; --", "%", "a\"b" };
    {
        StoreFiller filler (file);
        filler.insert ("Safe", juce::String ("keep"), scrambled (juce::MemoryBlock ("k", 1)));
        // Each value is the text of its own key, so a lookup that hits the wrong row is noticed.
        for (const auto& table : hostileTables)
            for (const auto& key : hostileKeys)
                filler.insert (table, key, scrambled (juce::MemoryBlock (key.toRawUTF8(), key.getNumBytesAsUTF8())));
    }

    for (const auto& table : hostileTables)
    {
        SCOPED_TRACE (table);
        EXPECT_EQ (blobStoreListKeys (table, file), juce::StringArray (hostileKeys, 4));
        for (const auto& key : hostileKeys)
            EXPECT_EQ (juce::String::fromUTF8 ((const char*) blobStoreReadValue (key, table, file).getData(),
                                               (int) blobStoreReadValue (key, table, file).getSize()),
                       key);
        // Under LIKE, _ would match the one-character key % and return its value.
        EXPECT_TRUE (blobStoreReadValue ("_", table, file).isEmpty()); // = matches literally, not as a pattern
    }
    // Safe still lists its row, so the DROP TABLE texts were taken as plain names and keys.
    EXPECT_EQ (blobStoreListKeys ("Safe", file), juce::StringArray ({ "keep" }));
}

TEST_F (BlobStoreTest, DamagedDatabaseFilesReadEmpty)
{
    {
        StoreFiller filler (file);
        // Enough rows to pass 4096 bytes, so the fill below, which ends at that offset, stays
        // inside the vector.
        for (int i = 0; i < 200; ++i)
            filler.insert ("Grains", "key" + juce::String (i), scrambled (pngOf (juce::Colours::grey)));
    }
    const auto database = blobStoreDatabaseFile (file);
    const auto whole = bytesOf (database);
    ASSERT_GT (whole.size(), 4096u);

    // The third variant keeps SQLite's 100-byte file header, so the start still looks like a
    // database while the rest of the first 4096 bytes is overwritten.
    const std::vector<uint8_t> damaged[] = {
        std::vector<uint8_t> (whole.begin(), whole.begin() + (long) whole.size() / 2), // truncated
        std::vector<uint8_t> (5000, 0xa5),                                             // garbage
        [&whole] { auto b = whole; std::fill (b.begin() + 100, b.begin() + 4096, 0xff); return b; }(),
    };
    for (size_t i = 0; i < std::size (damaged); ++i)
    {
        SCOPED_TRACE ((int) i);
        ASSERT_TRUE (database.replaceWithData (damaged[i].data(), damaged[i].size()));
        // Whatever survives of a damaged file may still be read; nothing may crash or hang.
        const auto keys = blobStoreListKeys ("Grains", file);
        EXPECT_LE (keys.size(), 200);
        // A miss is accepted for this key, but if a picture does come back it must have the stored
        // width of 2.
        const auto image = blobStoreLoadImage ("key199", "Grains", file);
        EXPECT_TRUE (! image.isValid() || image.getWidth() == 2);
    }
}
} // namespace
