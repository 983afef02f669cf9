#include "foundation/BlobStore.h"

#include "foundation/ImageFormats.h"
#include "foundation/ProductServices.h"
#include "foundation/Utf8Text.h"

#include <cstring>

#include <sqlite3.h>

namespace
{
/** An SQL identifier for any table name: double quotes around it, inner quotes doubled. */
juce::String quotedIdentifier (const juce::String& name)
{
    return "\"" + name.replace ("\"", "\"\"") + "\"";
}

/** Opens the database file (creating it when missing) and closes it when it goes. */
class Connection
{
public:
    explicit Connection (const juce::String& fileName)
    {
        const auto path = blobStoreDatabaseFile (fileName).getFullPathName();
        if (sqlite3_open (path.toRawUTF8(), &database) != SQLITE_OK)
        {
            sqlite3_close (database); // a handle comes back even when opening fails
            database = nullptr;
            return;
        }
        // Another program filling the database may hold its lock for a moment.
        sqlite3_busy_timeout (database, busyTimeoutMs);
    }

    ~Connection() { sqlite3_close (database); }

    Connection (const Connection&) = delete;
    Connection& operator= (const Connection&) = delete;

    sqlite3* get() const noexcept { return database; }

private:
    static constexpr int busyTimeoutMs = 200;
    sqlite3* database = nullptr;
};

int keyRowCallback (void* context, int columnCount, char** values, char**)
{
    if (columnCount < 1 || values == nullptr)
        return 1;
    // A TEXT column holds whatever bytes were put in; keys that are not text are left out.
    juce::String key;
    if (values[0] != nullptr && utf8Text::toString (values[0], std::strlen (values[0]), key))
        static_cast<juce::StringArray*> (context)->add (key);
    return 0;
}

// A statement is prepared again when the schema changed under it or the database was busy;
// another process could keep either going forever, so the attempts are counted.
constexpr int maximumStatementAttempts = 8;
} // namespace

juce::File blobStoreDatabaseFile (const juce::String& fileName)
{
    return ProductServices::get().getApplicationSupportFolder().getChildFile (fileName);
}

void blobStoreCreateTable (sqlite3* database, const juce::String& tableName)
{
    if (database == nullptr)
        return;
    const auto sql = "CREATE TABLE " + quotedIdentifier (tableName) + "(key TEXT PRIMARY KEY, value BLOB)";
    sqlite3_exec (database, sql.toRawUTF8(), nullptr, nullptr, nullptr); // fails when it exists
}

juce::StringArray blobStoreListKeys (const juce::String& tableName, const juce::String& fileName)
{
    juce::StringArray keys;
    Connection connection (fileName);
    if (connection.get() == nullptr)
        return keys;

    blobStoreCreateTable (connection.get(), tableName);
    const auto sql = "SELECT * FROM " + quotedIdentifier (tableName);
    sqlite3_exec (connection.get(), sql.toRawUTF8(), keyRowCallback, &keys, nullptr);
    return keys;
}

juce::MemoryBlock blobStoreReadValue (const juce::String& key, const juce::String& tableName,
                                      const juce::String& fileName)
{
    juce::MemoryBlock value;
    Connection connection (fileName);
    if (connection.get() == nullptr)
        return value;

    blobStoreCreateTable (connection.get(), tableName);
    const auto sql = "SELECT value FROM " + quotedIdentifier (tableName) + " WHERE key = ?";

    for (int attempt = 0; attempt < maximumStatementAttempts; ++attempt)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare (connection.get(), sql.toRawUTF8(), -1, &statement, nullptr) != SQLITE_OK
            || statement == nullptr)
            break;

        value.reset(); // only the last run's copy counts
        sqlite3_bind_text (statement, 1, key.toRawUTF8(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step (statement) == SQLITE_ROW)
        {
            // The length SQLite reports is the blob's real length; no size is taken from the bytes.
            const int size = sqlite3_column_bytes (statement, 0);
            const void* data = sqlite3_column_blob (statement, 0);
            if (size > 0 && data != nullptr)
                value.replaceAll (data, (size_t) size);
        }

        const int finalized = sqlite3_finalize (statement);
        if (finalized != SQLITE_SCHEMA && finalized != SQLITE_BUSY)
            break;
    }

    for (auto& byte : value)
        byte = (char) ((uint8_t) byte ^ blobStoreScrambleByte);
    return value;
}

juce::Image blobStoreLoadImage (const juce::String& key, const juce::String& tableName,
                                const juce::String& fileName)
{
    const auto value = blobStoreReadValue (key, tableName, fileName);
    if (value.isEmpty())
        return {};
    return imageFormats::loadFrom (value.getData(), value.getSize());
}
