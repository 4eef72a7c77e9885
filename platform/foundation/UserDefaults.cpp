/*
 * Keeps boxed values as variants in a QSettings file of its own binary format, with registered
 * defaults as the fallback for reads. A read escapes the key, asks the settings, then the
 * registered values, and the typed getters convert whatever object comes back. Each object's mutex
 * guards its settings and registered values, while a separate mutex guards the shared instance and
 * its file override; where both are needed, the shared one is taken first. Changes go to QSettings
 * at once, and synchronize() forces them to the file and reports the outcome.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/NotificationCenter.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFileDevice>
#include <QIODevice>
#include <QSettings>
#include <QStandardPaths>

#include <utility>

namespace kavrit {

namespace {

// A settings format that keeps the type of every value (INI text would read numbers back as text).
bool readTyped(QIODevice& device, QSettings::SettingsMap& map) {
    QDataStream in(&device);
    // The same version as in writeTyped(), so the encoding does not shift with the Qt release in
    // use.
    in.setVersion(QDataStream::Qt_6_0);
    QByteArray magic;
    in >> magic;
    // A file of zero length reads as no settings; any other content without the tag is refused.
    if (magic != QByteArrayLiteral("kavrit-defaults-1")) return device.size() == 0;
    in >> map;
    return in.status() == QDataStream::Ok;
}

// Whether the last write of the settings on this thread failed: their status keeps the first error
// only, so a later failure would not show there.
thread_local bool typedWriteFailed = false;

bool writeTyped(QIODevice& device, const QSettings::SettingsMap& map) {
    QDataStream out(&device);
    out.setVersion(QDataStream::Qt_6_0);
    out << QByteArrayLiteral("kavrit-defaults-1") << map;
    // Flushed here: the settings' save file commits a file whose buffered tail was refused (a full
    // disk, a file-size limit) as if whole; a false answer leaves the old file in place.
    auto* file = qobject_cast<QFileDevice*>(&device);
    // Records the outcome for synchronize(), which runs the write on its own thread. For a device
    // that is not a file, the stream status alone decides.
    typedWriteFailed = out.status() != QDataStream::Ok || (file && !file->flush());
    return !typedWriteFailed;
}

QSettings::Format typedFormat() {
    // Registered once and shared by all instances, as QSettings has room for only a limited number
    // of custom formats.
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("defaults"), readTyped, writeTyped);
    return format;
}

// QSettings reads '/' as a group separator and '\' specially; keep every key one flat name.
QString storedKey(const QString& key) {
    QString k = key;
    // The percent sign must go first, or the escapes added below would be escaped again. It also
    // keeps keys distinct: "a/b" is stored as "a%2Fb", while a key that is literally "a%2Fb"
    // becomes "a%252Fb".
    k.replace(QLatin1Char('%'), QStringLiteral("%25"));
    k.replace(QLatin1Char('/'), QStringLiteral("%2F"));
    k.replace(QLatin1Char('\\'), QStringLiteral("%5C"));
    return k;
}

// An empty path means that no override is set and the platform's location applies.
QString& standardFileOverride() {
    static QString path;
    return path;
}

std::unique_ptr<UserDefaults>& standardInstance() {
    static std::unique_ptr<UserDefaults> instance;
    return instance;
}

std::mutex& standardMutex() {
    static std::mutex m;
    return m;
}

QString defaultFilePath() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/kavrit");
    return dir + QStringLiteral("/defaults");
}

}  // namespace

UserDefaults& UserDefaults::standardUserDefaults() {
    // Held through the creation, so two threads asking first get the same object.
    std::lock_guard lock(standardMutex());
    auto& inst = standardInstance();
    if (!inst) {
        const QString path = standardFileOverride().isEmpty() ? defaultFilePath() : standardFileOverride();
        inst = std::make_unique<UserDefaults>(path);
    }
    return *inst;
}

QString UserDefaults::setStandardDefaultsFile(const QString& path) {
    std::lock_guard lock(standardMutex());
    QString previous = std::exchange(standardFileOverride(), path);
    auto& inst = standardInstance();
    // With no instance yet, the override is enough: the first use will open that file.
    if (!inst) return previous;
    // Writes pending values to the old file before its settings object is replaced. It has to come
    // before the lock below, because synchronize() takes the same mutex and std::mutex is not
    // recursive.
    inst->synchronize();
    // The same object on the other file, its registered defaults kept: a shared manager holding
    // it reads and writes on.
    std::lock_guard locked(inst->mutex_);
    inst->settings_ = std::make_unique<QSettings>(path.isEmpty() ? defaultFilePath() : path, typedFormat());
    return previous;
}

UserDefaults::UserDefaults(const QString& path) : settings_(std::make_unique<QSettings>(path, typedFormat())) {}

UserDefaults::~UserDefaults() = default;

void UserDefaults::registerDefaults(const Dictionary& defaults) {
    std::lock_guard lock(mutex_);
    // Registered values stay in memory and are not copied into the settings, so they must be
    // registered again in each run.
    registered_.addEntriesFromDictionary(defaults);
}

ObjectRef UserDefaults::objectForKey(const QString& key) const {
    std::lock_guard lock(mutex_);
    const QString k = storedKey(key);
    // Tests for presence, not for the value, so a stored NO or 0 still hides the registered
    // default. The registered values are keyed by the unescaped name, hence key and not k in the
    // fallback.
    if (settings_->contains(k)) return objectFromVariant(settings_->value(k));
    return registered_.objectForKey(key);
}

bool UserDefaults::hasStoredValueForKey(const QString& key) const {
    std::lock_guard lock(mutex_);
    return settings_->contains(storedKey(key));
}

bool UserDefaults::boolForKey(const QString& key) const {
    // objectForKey() locks for itself, so the typed getters must not hold mutex_ when they call
    // it. Text counts as true when it is "yes" or "true" in any case or a nonzero whole number:
    // "YES" and "2" are true, "on" and "0" are not.
    auto o = objectForKey(key);
    if (auto n = dynamic_cast<const Number*>(o.get())) return n->boolValue();
    if (auto s = dynamic_cast<const String*>(o.get()))
        return s->string().compare(QStringLiteral("yes"), Qt::CaseInsensitive) == 0 ||
               s->string().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || s->string().toLongLong() != 0;
    return false;
}

std::int64_t UserDefaults::integerForKey(const QString& key) const {
    auto o = objectForKey(key);
    if (auto n = dynamic_cast<const Number*>(o.get())) return n->intValue();
    // Text that is not entirely a whole number gives 0, so "12abc" and "3.7" both read as 0.
    if (auto s = dynamic_cast<const String*>(o.get())) return s->string().toLongLong();
    return 0;
}

double UserDefaults::doubleForKey(const QString& key) const {
    auto o = objectForKey(key);
    if (auto n = dynamic_cast<const Number*>(o.get())) return n->doubleValue();
    if (auto s = dynamic_cast<const String*>(o.get())) return s->string().toDouble();
    return 0;
}

QString UserDefaults::stringForKey(const QString& key) const {
    auto o = objectForKey(key);
    if (auto s = dynamic_cast<const String*>(o.get())) return s->string();
    // A stored number is readable as text too; other types give an empty string.
    if (auto n = dynamic_cast<const Number*>(o.get())) return n->description();
    return {};
}

Ref<const Array> UserDefaults::arrayForKey(const QString& key) const { return refCast<const Array>(objectForKey(key)); }

Ref<const Dictionary> UserDefaults::dictionaryForKey(const QString& key) const {
    return refCast<const Dictionary>(objectForKey(key));
}

QByteArray UserDefaults::dataForKey(const QString& key) const {
    auto d = refCast<const Data>(objectForKey(key));
    return d ? d->bytes() : QByteArray();
}

void UserDefaults::setObjectForKey(ObjectRef value, const QString& key) {
    {
        // The lock ends with this block, before the notification is posted: an observer that reads
        // the defaults in response would otherwise block on the mutex its own thread holds.
        std::lock_guard lock(mutex_);
        const QString k = storedKey(key);
        if (value)
            settings_->setValue(k, variantFromObject(value.get()));
        else
            settings_->remove(k);
    }
    // Posted even when the new value equals the old one, and with the caller's key, not the
    // escaped form.
    NotificationCenter::defaultCenter().postNotificationName(
        kUserDefaultsDidChangeNotification, this, makeRef<Dictionary>(Dictionary{{QStringLiteral("key"), box(key)}}));
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    // The status of QSettings stays at its first error, so it tells something about this call only
    // if it was clean beforehand. After an earlier error, the flag set by writeTyped() decides.
    const bool failedBefore = settings_->status() != QSettings::NoError;
    // Reset because sync() may have nothing to write, and an old failure would then be reported
    // again.
    typedWriteFailed = false;
    settings_->sync();
    return !typedWriteFailed && (failedBefore || settings_->status() == QSettings::NoError);
}

QVariant UserDefaults::variantFromObject(const Object* o) {
    if (!o) return {};
    if (auto n = dynamic_cast<const Number*>(o)) {
        // Keeps the kind, so a boolean does not come back as a number and unsigned values above
        // the signed 64-bit range survive.
        switch (n->kind()) {
        case Number::Kind::Bool: return QVariant(n->boolValue());
        case Number::Kind::Int: return QVariant(static_cast<qlonglong>(n->intValue()));
        case Number::Kind::UInt: return QVariant(static_cast<qulonglong>(n->unsignedValue()));
        case Number::Kind::Double: return QVariant(n->doubleValue());
        }
    }
    if (auto s = dynamic_cast<const String*>(o)) return QVariant(s->string());
    if (auto d = dynamic_cast<const Data*>(o)) return QVariant(d->bytes());
    if (auto t = dynamic_cast<const Date*>(o)) return QVariant(t->dateTime());
    if (auto a = dynamic_cast<const Array*>(o)) {
        QVariantList list;
        // Recurses into containers; a null element becomes an invalid variant.
        for (const auto& it : *a) list << variantFromObject(it.get());
        return list;
    }
    if (auto d = dynamic_cast<const Dictionary*>(o)) {
        QVariantMap map;
        for (const auto& [k, v] : *d) map.insert(k, variantFromObject(v.get()));
        return map;
    }
    // Any other type is stored as its description, so it reads back as a plain string and not as
    // the original object.
    return QVariant(o->description());
}

ObjectRef UserDefaults::objectFromVariant(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool: return Number::withBool(v.toBool());
    // The narrower types are not produced by variantFromObject() but are accepted here and
    // widened.
    case QMetaType::Int:
    case QMetaType::LongLong: return Number::withInt(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong: return Number::withUInt(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: return Number::withDouble(v.toDouble());
    case QMetaType::QByteArray: return Data::with(v.toByteArray());
    case QMetaType::QDateTime: return Date::with(v.toDateTime());
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        auto a = Array::make();
        // toList() also turns a string list into variants. Elements that convert to null are
        // skipped, so a list of 1, an invalid variant and 3 comes back with two elements.
        for (const auto& it : v.toList())
            if (auto o = objectFromVariant(it)) a->addObject(o);
        return a;
    }
    case QMetaType::QVariantMap: {
        auto d = Dictionary::make();
        const auto map = v.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) d->setObjectForKey(objectFromVariant(it.value()), it.key());
        return d;
    }
    default: break;
    }
    // Checked before the text conversion, which would turn a missing value into an empty string
    // instead of null.
    if (!v.isValid()) return {};
    return String::with(v.toString());
}

}  // namespace kavrit
