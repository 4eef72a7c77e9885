#pragma once
// The variables and dates of a document exported without a window: the twenty variables of its
// document information and an opening date (the time the provider is made, unless given); no
// creation date is known here (an invalid date). The exports and the tools lay out and write
// with it, so bookmarks, variables and dates render as they do in the document.
//
// Failures: a document without information has empty variables. Threads: immutable once made;
// the information must outlive the provider.

#include "shaping/TQGlyphGenerationServices.h"

#include "model/vocabulary/TQDocumentInfo.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <QDateTime>

namespace kavrit {

class TQDocumentInfoVariableProvider final : public TQTextVariableProvider {
public:
    explicit TQDocumentInfoVariableProvider(Ref<const TQKavritDocumentInfo> info,
                                            QDateTime openingDate = QDateTime::currentDateTime())
        : info_(std::move(info)), openingDate_(std::move(openingDate)) {}

    QDateTime creationDate() const override { return {}; }
    QDateTime openingDate() const override { return openingDate_; }
    QString getVariableStringWithIndex(std::uint64_t index) const override {
        return info_ && index < std::uint64_t(kTQDocumentVariableCount) ? info_->variableWithIndex(std::size_t(index))
                                                                        : QString();
    }

private:
    Ref<const TQKavritDocumentInfo> info_;
    QDateTime openingDate_;
};

}  // namespace kavrit
