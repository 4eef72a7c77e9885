#pragma once
// A document index of hand-made records under a default index style, with locators given by page
// number, and its generated text as lines.

#include "index/TQIndexGenerator.h"
#include "index/TQIndexText.h"

#include "model/content/TQIndex.h"
#include "model/content/TQIndexRecord.h"
#include "model/content/TQSoup.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQIndexStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQSectionStyle.h"
#include "model/styles/TQStyleSet.h"

#include "model/vocabulary/TQParagraphEnums.h"

#include <QStringList>

#include <initializer_list>

namespace kavrit::indextest {

inline Ref<const AttributedString> modelText(const QString& s) { return AttributedString::make(s + QChar(0x0003)); }

class IndexFixture {
public:
    IndexFixture() {
        styleSet->addStyle(TQCharacterStyle::withCharacterStyleName(QStringLiteral("Body text")));
        styleSet->addStyle(TQParagraphStyle::withParagraphStyleName(QStringLiteral("Body")));
        styleSet->addStyle(TQSectionStyle::defaultSectionStyle());
        style = makeRef<TQIndexStyle>(QStringLiteral("Index"), *styleSet);
        styleSet->addStyle(style);
        overrides->setObjectForKey(style, kTQIndexStyleDisplayAttributeKey);
        index = TQIndex::indexWithSoupNameIndexDisplayAttributes(*soup, modelText(QStringLiteral("Index")).get(),
                                                                 overrides.get());
    }

    // A record under the parent (the index when null), with the sort string when not empty.
    Ref<const TQIndexRecord> record(const QString& name, const TQIndexRecord* parent = nullptr,
                                    const QString& sortString = {}) {
        auto r = TQIndexRecord::indexRecordWithSoup(*soup);
        r->setName(modelText(name));
        if (!sortString.isEmpty()) r->setSortString(sortString);
        if (parent)
            parent->addRecord(*r);
        else
            index->addRecord(*r);
        return r;
    }
    // Single-page locators of the record's marks, of one mark type and page range.
    void locate(const TQIndexRecord& r, std::initializer_list<std::int64_t> pages, std::int32_t markType = 0,
                std::uint64_t pageRangeStart = 0) {
        for (const std::int64_t page : pages) {
            TQIndexLocator l;
            l.pageRangeStart = pageRangeStart;
            l.pageNumber = page;
            l.markType = markType;
            l.markIdentifier = QStringLiteral("mark-%1").arg(++marks_);
            locators[r.soupKey()].push_back(l);
        }
    }
    // A display attribute of the index's own.
    void setAttribute(const QString& key, ObjectRef value) {
        overrides->setObjectForKey(std::move(value), key);
        index->setDisplayAttributes(overrides.get());
    }
    Ref<AttributedString> generate(const TQParagraphDirection* direction = TQParagraphDirection::leftToRight()) {
        TQIndexGenerator generator(index, locators, direction);
        return generator.generateIndex();
    }
    QStringList lines() { return TQIndexTextLines(*generate()); }

    Ref<TQStyleSet> styleSet = makeRef<TQStyleSet>(QStringLiteral("Set"));
    Ref<TQIndexStyle> style;
    Ref<TQSoup> soup = makeRef<TQSoup>();
    Ref<Dictionary> overrides = makeRef<Dictionary>();
    Ref<const TQIndex> index;
    TQIndexLocatorsMap locators;

private:
    int marks_ = 0;
};

}  // namespace kavrit::indextest
