#pragma once
// The translation context of app/story: every interface string of the row is StoryTr::tr(...),
// or QT_TRANSLATE_NOOP("kavrit::StoryTr", ...) where only the text is kept.

#include <QCoreApplication>

namespace kavrit {

struct StoryTr {
    Q_DECLARE_TR_FUNCTIONS(kavrit::StoryTr)
};

}  // namespace kavrit
