/*
 * Registers decoders that turn archived style managers into plain TQStyleList objects, added to
 * the classes the style model already decodes.
 */
#include "app/styleui/TQLegacyStyleLists.h"

#include "model/styles/TQStyleLegacyClasses.h"
#include "model/styles/TQStyleList.h"

#include "platform/foundation/Value.h"

namespace kavrit {

namespace {

// The list of the archived array's styles (items of other classes are left out).
ObjectRef decodeStyleList(TQTypedStreamUnarchiver& coder) {
    // Anything but an array decodes to an empty list, never to null.
    auto list = makeRef<TQStyleList>();
    const ObjectRef styles = coder.decodeObject();
    if (const auto* array = objectCast<const Array>(styles.get()))
        for (const ObjectRef& item : array->items())
            if (Ref<TQStyle> style = TQStyleCast<TQStyle>(item)) list->addStyle(style);
    return list;
}

ObjectRef decodeCharacterStyleList(TQTypedStreamUnarchiver& coder) {
    ObjectRef list = decodeStyleList(coder);
    // The stream is sequential: the extra object has to be consumed after the array, or the next
    // decode would receive it instead.
    if (coder.versionForClassNameOrZero(QStringLiteral("TQCharacterStyleManager")) != 0) (void)coder.decodeObject();
    return list;
}

}  // namespace

const TQTypedStreamClassRegistry& TQLegacyStyleListClasses() {
    static const TQTypedStreamClassRegistry registry = [] {
        // Starts from a copy, so the style model's own registry does not gain the list classes.
        TQTypedStreamClassRegistry r = TQStyleLegacyClasses();
        for (const char* name : {"TQStyleManager", "TQParagraphStyleManager", "TQPageStyleManager",
                                 "TQNoteStyleManager", "TQListStyleManager"})
            r.registerClass(QString::fromLatin1(name), decodeStyleList);
        r.registerClass(QStringLiteral("TQCharacterStyleManager"), decodeCharacterStyleList);
        return r;
    }();
    return registry;
}

}  // namespace kavrit
