#pragma once
// User defaults over QSettings: a stored domain in a typed settings file and a registration domain
// below it.
// A key never stored reads as its registered value, else as NO, 0 or nothing. Keys are stored as
// given, slashes included. Every change posts kUserDefaultsDidChangeNotification (user info
// "key") from the defaults object.

#include "platform/foundation/Value.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <mutex>

class QSettings;

namespace kavrit {

inline const QString kUserDefaultsDidChangeNotification = QStringLiteral("UserDefaultsDidChangeNotification");

class UserDefaults {
public:
    // The program's defaults, in the platform's settings folder under the application's name; one
    // object for the program's life.
    static UserDefaults& standardUserDefaults();
    // Redirects the program's defaults to a file (tests, and programs that keep their own): the
    // same object, so references to it stay good; the registered values carry over. Returns the
    // file they were in before (empty: the platform's).
    static QString setStandardDefaultsFile(const QString& path);

    explicit UserDefaults(const QString& path);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    void registerDefaults(const Dictionary& defaults);

    ObjectRef objectForKey(const QString& key) const;
    bool boolForKey(const QString& key) const;
    std::int64_t integerForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;
    Ref<const Array> arrayForKey(const QString& key) const;
    Ref<const Dictionary> dictionaryForKey(const QString& key) const;
    QByteArray dataForKey(const QString& key) const;
    bool hasStoredValueForKey(const QString& key) const;

    // A null value removes the key.
    void setObjectForKey(ObjectRef value, const QString& key);
    void setBoolForKey(bool v, const QString& key) { setObjectForKey(Number::withBool(v), key); }
    void setIntegerForKey(std::int64_t v, const QString& key) { setObjectForKey(Number::withInt(v), key); }
    void setDoubleForKey(double v, const QString& key) { setObjectForKey(Number::withDouble(v), key); }
    void setStringForKey(const QString& v, const QString& key) { setObjectForKey(String::with(v), key); }
    void removeObjectForKey(const QString& key) { setObjectForKey(nullptr, key); }
    // Writes the stored values to the file; false when they could not be written whole (the old
    // file then stays as it was).
    bool synchronize();

    // Conversions between boxed values and the variants QSettings stores.
    static QVariant variantFromObject(const Object* o);
    static ObjectRef objectFromVariant(const QVariant& v);

private:
    mutable std::mutex mutex_;
    std::unique_ptr<QSettings> settings_;
    Dictionary registered_;
};

// The program's defaults in a file for a scope; at its end they are written there and given back
// to the file they were in, so that no later write makes the file's folder again.
class ScopedStandardDefaultsFile {
public:
    explicit ScopedStandardDefaultsFile(const QString& path) : previous_(UserDefaults::setStandardDefaultsFile(path)) {}
    ~ScopedStandardDefaultsFile() { UserDefaults::setStandardDefaultsFile(previous_); }
    ScopedStandardDefaultsFile(const ScopedStandardDefaultsFile&) = delete;
    ScopedStandardDefaultsFile& operator=(const ScopedStandardDefaultsFile&) = delete;

private:
    QString previous_;
};

}  // namespace kavrit
