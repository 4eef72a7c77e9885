#pragma once
// The editors' view of a pasteboard: typed items of data, read by type and written as one item
// that replaces what the pasteboard held. TQMemoryPasteboard keeps its items in memory (the
// program's private pasteboard, and the stand-in for the system clipboard until that is wired).
//
// Main thread only.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace kavrit {

// The types of copied attributes: an archived dictionary of the family's attributes each.
inline const QString kTQKavritCharacterAttributesPasteboardType = QStringLiteral("TQKavritCharacterAttributesXML");
inline const QString kTQKavritParagraphAttributesPasteboardType = QStringLiteral("TQKavritParagraphAttributesXML");
inline const QString kTQKavritListAttributesPasteboardType = QStringLiteral("TQKavritListAttributesXML");

class TQPasteboard {
public:
    virtual ~TQPasteboard() = default;
    // The first of the types that the pasteboard holds; empty when it holds none of them.
    virtual QString availableTypeFromArray(const QStringList& types) const = 0;
    // Empty when the pasteboard holds no item of the type.
    virtual QByteArray dataForType(const QString& type) const = 0;
    // Clears the pasteboard, then writes the one item.
    virtual void setDataForType(const QByteArray& data, const QString& type) = 0;
};

class TQMemoryPasteboard final : public TQPasteboard {
public:
    QString availableTypeFromArray(const QStringList& types) const override {
        for (const QString& type : types)
            if (find(type)) return type;
        return {};
    }
    QByteArray dataForType(const QString& type) const override {
        const QByteArray* data = find(type);
        return data ? *data : QByteArray();
    }
    void setDataForType(const QByteArray& data, const QString& type) override {
        items_.clear();
        items_.emplace_back(type, data);
    }
    bool isEmpty() const { return items_.empty(); }

private:
    const QByteArray* find(const QString& type) const {
        for (const auto& [itemType, data] : items_)
            if (itemType == type) return &data;
        return nullptr;
    }
    std::vector<std::pair<QString, QByteArray>> items_;
};

}  // namespace kavrit
