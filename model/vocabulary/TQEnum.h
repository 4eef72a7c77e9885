#pragma once
// Enumeration values: every value of an enumeration class is one shared, immutable instance that
// lives until the process ends, so holders compare them by identity. Each class owns a table of
// entries (value, instance, XML word) built once on first use; lookups scan it in table order and
// answer the first match. In XML a value is an element with one "value" attribute holding the word;
// an unknown or missing word reads as the class's first entry.
//
// A class derives from TQEnumKind<itself>, puts TQENUM_CLASS(itself) in its body and defines
// getInstances() in its .cpp, with TQENUM_DEFINE_INSTANCES over a row table or, when it must do
// more on first use (register defaults), with TQEnumKind's makeTable():
//
//     class TQFillType final : public TQEnumKind<TQFillType> {
//         TQENUM_CLASS(TQFillType)
//     public:
//         static const TQFillType* fillTypeWithValue(std::int32_t value) { return lookup(value); }
//     };
//
//     constexpr TQEnumRow kFillType[] = {{0, "none", "None"}, {1, "solid", "Solid"}};
//     TQENUM_DEFINE_INSTANCES(TQFillType, kFillType)
//
// Lookups answer plain pointers to the shared instances (nullptr for nothing); a Ref<const T>
// can be made from them wherever an object must be held.

#include "model/vocabulary/TQStringDescribing.h"

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace kavrit {

class TQTypedStreamUnarchiver;

class TQEnum;

struct TQEnumInstanceEntry {
    std::int32_t value = 0;
    const TQEnum* instance = nullptr;  // owned by the table, never released
    QString xmlValue;                  // a null string for a value without an XML word
};

// One row of a class's source table: value, XML word and English interface text (either may be
// null: no word, no text).
struct TQEnumRow {
    std::int32_t value;
    const char* xmlValue;
    const char* text;
};

// An entry with the value and XML word and no instance yet.
TQEnumInstanceEntry TQEnumInstancesMake(std::int32_t value, const QString& xmlValue);

// A class's table of entries, in table order.
using TQEnumInstances = std::span<const TQEnumInstanceEntry>;
// The class side of an enumeration as far as the XML reader needs it: its table.
using TQEnumGetInstances = TQEnumInstances (*)();

// The application's main string table, with the English text as key (and as the fallback).
QString TQEnumLocalizedString(const char* english);
// An argument of a localized format: a text, or a number written in the C locale.
using TQFormatArgument = std::variant<QString, double>;
// Fills a (localized) format, each placeholder taking the next argument in turn: "%@" the text (a
// number in its shortest single-precision form), "%d", "%i", "%ld" a whole number, "%f", "%.f" and
// "%.<n>f" a number with n decimals (6 for "%f"); a text argument is put in as it is; "%%" gives
// "%". Anything else, and a placeholder without an argument left, stays as written, so no
// translation can make the filling go wrong.
QString TQEnumFillFormat(const QString& format, std::initializer_list<TQFormatArgument> arguments);
// The number as a cast to a whole number gives it ("%d"), without undefined results: NaN gives
// 0, values beyond the 64-bit range its limits.
QString TQWholeNumberText(double number);

class TQEnum : public Object, public TQXMLCoding, public TQStringDescribing {
public:
    std::int32_t value() const { return value_; }

    // The XML word of this instance in its class's table; a null string when it has none.
    QString tqxmlValue() const;
    // The interface text; the base answers the empty string.
    QString stringDescription() const override;
    // Name of the application image shown for the value; the base answers the empty string.
    virtual QString imageDescription() const;
    // True exactly when other is this instance.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    // "<description of the object> value: <value>", for diagnostics.
    QString description() const override;
    // Writes the attribute "value" with the XML word.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;

    // The table of the instance's class.
    virtual TQEnumInstances classInstances() const = 0;

    // ---- Class side, shared by every enumeration ----
    // Reached only when a class lacks its own table: logs "TQEnum:getInstances:Should never get
    // here!" and answers the empty table.
    static TQEnumInstances getInstances();
    // The instance of the first entry with the value; nothing (logged "TQEnum:lookupInstance:Can't
    // find instance") when there is none.
    static const TQEnum* lookupInstance(std::int32_t value, TQEnumInstances instances);
    // The XML word of the first entry holding that very instance; a null string when none does.
    static QString xmlValueWithInstanceIn(const Object* instance, TQEnumGetInstances theClass);
    // The instance of the first entry whose word equals the text; the first entry when none does
    // or when there is no text.
    static const TQEnum* instanceWithXMLValueIn(const std::optional<QString>& xmlValue, TQEnumGetInstances theClass);
    static std::vector<const TQEnum*> allInstancesIn(TQEnumGetInstances theClass);
    // The legacy typed-stream form: one "i", the value's shared instance by the base lookup;
    // nothing (logged) for a value without an entry.
    static const TQEnum* initWithCoderIn(TQTypedStreamUnarchiver& coder, TQEnumInstances instances);

protected:
    explicit TQEnum(std::int32_t value) : value_(value) {}

    // The text of the value in a table of (value, English text) pairs, localized; the empty
    // string when the value has none.
    struct Text {
        std::int32_t value;
        const char* english;
    };
    QString localizedTextIn(std::initializer_list<Text> texts) const;
    QString localizedTextIn(std::span<const TQEnumRow> rows) const;

private:
    std::int32_t value_;
};

// Reads an enumeration element: the "value" attribute picks the shared instance; anything inside
// the element is skipped.
class TQEnumBuilder final : public TQXMLAttributesBuilding {
public:
    explicit TQEnumBuilder(TQEnumGetInstances theClass) : theClass_(theClass) {}

    ObjectRef makeObjectWithAttributes(const Ref<const Dictionary>& attributes,
                                       TQKavritObjectBuildingParserContext* context) const override;

private:
    TQEnumGetInstances theClass_;
};

template <class T>
class TQEnumKind : public TQEnum {
public:
    // The instances in table order (the order of the interface's menus).
    static std::vector<const T*> allInstances() {
        const TQEnumInstances entries = T::getInstances();
        std::vector<const T*> out;
        out.reserve(entries.size());
        for (const TQEnumInstanceEntry& entry : entries) out.push_back(static_cast<const T*>(entry.instance));
        return out;
    }
    // The first entry of the table.
    static const T* defaultInstance() {
        const TQEnumInstances entries = T::getInstances();
        return entries.empty() ? nullptr : static_cast<const T*>(entries.front().instance);
    }
    static QString xmlValueWithInstance(const Object* instance) {
        return xmlValueWithInstanceIn(instance, &T::getInstances);
    }
    static const T* instanceWithXMLValue(const std::optional<QString>& xmlValue) {
        return static_cast<const T*>(instanceWithXMLValueIn(xmlValue, &T::getInstances));
    }
    static Ref<TQEnumBuilder> xmlBuilder() { return makeRef<TQEnumBuilder>(&T::getInstances); }
    static Ref<const T> initWithCoder(TQTypedStreamUnarchiver& coder) {
        return Ref<const T>(static_cast<const T*>(initWithCoderIn(coder, T::getInstances())));
    }
    // Enumeration values are never made from an element: the builder answers the shared instance.
    static Ref<const T> withTQXMLCoder(TQXMLDecoder&, const Ref<const Dictionary>&) { return {}; }

    TQEnumInstances classInstances() const override { return T::getInstances(); }

protected:
    explicit TQEnumKind(std::int32_t value) : TQEnum(value) {}

    // The lookup by value, through the class's lookupInstance (which a class may replace).
    static const T* lookup(std::int32_t value) {
        return static_cast<const T*>(T::lookupInstance(value, T::getInstances()));
    }

    using Table = TQEnumInstances;
    // Builds a class's table: the entries in order, then one instance per entry. Never freed.
    static Table makeTable(std::initializer_list<TQEnumInstanceEntry> entries) {
        return makeTable(std::vector<TQEnumInstanceEntry>(entries));
    }
    static Table makeTable(std::span<const TQEnumRow> rows) {
        std::vector<TQEnumInstanceEntry> entries;
        entries.reserve(rows.size());
        for (const TQEnumRow& row : rows)
            entries.push_back(
                TQEnumInstancesMake(row.value, row.xmlValue ? QString::fromUtf8(row.xmlValue) : QString()));
        return makeTable(entries);
    }
    static Table makeTable(const std::vector<TQEnumInstanceEntry>& entries) {
        auto* table = new TQEnumInstanceEntry[entries.size()];
        std::size_t i = 0;
        for (const TQEnumInstanceEntry& entry : entries) table[i++] = entry;
        for (std::size_t j = 0; j < i; ++j) table[j].instance = makeImmortal(Object::adoptNew(new T(table[j].value)));
        return {table, i};
    }
};

// Declarations every enumeration class carries.
#define TQENUM_CLASS(T)                                                                                                \
    friend class TQEnumKind<T>;                                                                                        \
                                                                                                                       \
public:                                                                                                                \
    static TQEnumInstances getInstances();                                                                             \
                                                                                                                       \
private:                                                                                                               \
    explicit T(std::int32_t value) : TQEnumKind<T>(value) {}

// Defines T::getInstances over a table of rows, built on first use into the static T_Instances.
#define TQENUM_DEFINE_INSTANCES(T, rows)                                                                               \
    TQEnumInstances T::getInstances() {                                                                                \
        static const Table T##_Instances = makeTable(std::span<const TQEnumRow>(rows));                                \
        return T##_Instances;                                                                                          \
    }

}  // namespace kavrit
