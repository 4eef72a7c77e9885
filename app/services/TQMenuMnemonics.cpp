/*
 * Gives the items of a menu distinct mnemonics, the characters marked with "&" in their titles.
 * TQGiveMenuMnemonics attaches a giver to the menu; on each show it collects the visible titled
 * items, lets TQTitlesWithMnemonics pick the keys and writes back the titles that changed.
 * Submenus get a giver of their own in the same pass. Keys are compared case-folded.
 */
#include "app/services/TQMenuMnemonics.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QObject>
#include <QVariant>

#include <set>

namespace kavrit {

// A doubled "&" is a literal one and is stepped over as a pair: "Save && &Exit" gives E. A lone
// "&" at the end gives the null character.
QChar TQMnemonicOfTitle(const QString& title) {
    for (qsizetype i = 0; i + 1 < title.size(); ++i) {
        if (title.at(i) != u'&') continue;
        if (title.at(i + 1) != u'&') return title.at(i + 1);
        ++i;
    }
    return {};
}

namespace {

QChar folded(QChar c) { return c.toCaseFolded(); }

// The positions of a title's candidates, word initials first; "&&" counts as one plain "&". A
// key shown after a tab is no part of the title.
std::vector<qsizetype> candidates(const QString& title) {
    std::vector<qsizetype> initials;
    std::vector<qsizetype> others;
    bool wordStart = true;
    const qsizetype end = title.contains(u'\t') ? title.indexOf(u'\t') : title.size();
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = title.at(i);
        if (c == u'&') {
            ++i;
            wordStart = false;
            continue;
        }
        if (c.isLetterOrNumber()) {
            (wordStart ? initials : others).push_back(i);
            wordStart = false;
        } else {
            wordStart = c.isSpace() || c == u'(' || c == u'"' || c == u'/' || c == u'-';
        }
    }
    // Initials go ahead of the rest, each group in title order: "Zoom (Fit)" offers Z, F, o, o, m,
    // i, t.
    initials.insert(initials.end(), others.begin(), others.end());
    return initials;
}

class MnemonicGiver final : public QObject {
    Q_OBJECT

public:
    explicit MnemonicGiver(QMenu& menu) : QObject(&menu), menu_(menu) { menu.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &menu_ && event->type() == QEvent::Show) give();
        return false;
    }

private:
    void give() {
        std::vector<QAction*> items;
        std::vector<QString> titles;
        for (QAction* action : menu_.actions()) {
            // Items passed over here use up no key.
            if (action->isSeparator() || !action->isVisible() || action->text().isEmpty()) continue;
            items.push_back(action);
            titles.push_back(action->text());
            if (QMenu* sub = action->menu()) TQGiveMenuMnemonics(*sub);
        }
        const std::vector<QString> given = TQTitlesWithMnemonics(titles);
        for (std::size_t i = 0; i < items.size(); ++i)
            if (given[i] != titles[i]) items[i]->setText(given[i]);
    }

    QMenu& menu_;
};

}  // namespace

std::vector<QString> TQTitlesWithMnemonics(const std::vector<QString>& titles) {
    std::set<QChar> taken;
    std::vector<bool> has(titles.size(), false);
    // Mnemonics already in the titles are reserved before any is picked; of two equal ones the
    // earlier item keeps it. With "&Open", "&Options" and "Print" the second becomes "O&ptions",
    // and then the third "P&rint", as p is gone.
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const QChar own = TQMnemonicOfTitle(titles[i]);
        if (!own.isNull() && taken.insert(folded(own)).second) has[i] = true;
    }
    std::vector<QString> given = titles;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (has[i]) continue;
        QString title = titles[i];
        // A mnemonic another item holds already goes.
        if (!TQMnemonicOfTitle(title).isNull()) {
            for (qsizetype at = 0; at + 1 < title.size(); ++at) {
                if (title.at(at) != u'&') continue;
                if (title.at(at + 1) == u'&') {
                    ++at;
                    continue;
                }
                title.remove(at, 1);
                break;
            }
        }
        for (const qsizetype at : candidates(title)) {
            // The insert both tests and reserves the key. When every candidate is taken, the title
            // stays without a mnemonic.
            if (!taken.insert(folded(title.at(at))).second) continue;
            title.insert(at, u'&');
            break;
        }
        given[i] = title;
    }
    return given;
}

void TQGiveMenuMnemonics(QMenu& menu) {
    static const char* const kGiven = "kavritMnemonicsGiven";
    // Each show of a parent menu calls this again for its submenus; the property keeps a menu to
    // one giver.
    if (menu.property(kGiven).toBool()) return;
    menu.setProperty(kGiven, true);
    // The giver is a child of the menu and is deleted with it.
    new MnemonicGiver(menu);
}

}  // namespace kavrit

#include "TQMenuMnemonics.moc"
