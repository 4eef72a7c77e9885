// Glyph arrays: growth and spare buffers, character counts over ligatures and components, the
// character-to-glyph lookups, packing, one-to-many and many-to-one, lazy positioning, squeezing,
// run tests, and indexes outside the array.

#include "shaping/TQGlyphArray.h"

#include "shaping/tests/GlyphTestSupport.h"

#include "base/tests/LogCapture.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/Invariant.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace kavrit {

namespace {

using glyphtest::countsOf;
using glyphtest::glyphsWithCounts;

// Shows the "no glyph" value as a word, so that expected strings need not spell out a huge number.
QString number(std::uint64_t v) { return v == kTQNoGlyphIndex ? QStringLiteral("none") : QString::number(v); }

// Runs on a thread of its own, whose spare buffers start empty.
QString onNewThread(const std::function<QString()>& body) {
    // The join comes before the return, so the reference to out stays valid and its value is
    // complete. An exception that left the body would end the whole process, since nothing catches
    // it on that thread.
    QString out;
    std::thread([&] { out = body(); }).join();
    return out;
}

// In the count strings a plain number is a glyph standing for that many characters, and "p3" is
// one of three glyphs that share a single character. The suffix appears when the total of
// characters changed, so an expected string without it also checks that the total was kept.
QString oneToMany(const QString& counts, std::uint64_t index, std::uint64_t n) {
    TQGlyphArrayRef a = glyphsWithCounts(counts);
    const std::uint64_t before = GG_CharacterCount(a.get());
    GG_OneToMany(a.get(), index, n);
    return countsOf(a.get()) + (GG_CharacterCount(a.get()) == before ? QString() : QStringLiteral(" (count changed)"));
}

// The expansions at once, and "differs: ..." when one at a time gives other counts.
QString oneToManyEach(const QString& counts, const std::vector<TQGlyphExpansion>& expansions) {
    TQGlyphArrayRef each = glyphsWithCounts(counts), inTurn = glyphsWithCounts(counts);
    GG_OneToManyEach(each.get(), expansions);
    // The expansions name glyphs of the original array, but each one done in turn pushes the later
    // glyphs up by n - 1. For {0, 3} and {1, 2} the second call therefore goes to index 1 + 2 = 3.
    std::uint64_t shift = 0;
    for (const TQGlyphExpansion& e : expansions) {
        GG_OneToMany(inTurn.get(), e.index + shift, e.n);
        shift += e.n - 1;
    }
    const QString result = countsOf(each.get());
    return result == countsOf(inTurn.get()) ? result
                                            : QStringLiteral("differs: ") + result + u'/' + countsOf(inTurn.get());
}

// Merges n glyphs starting at index and, like oneToMany, reports a changed total of characters in
// the result.
QString manyToOne(const QString& counts, std::uint64_t index, std::uint64_t n) {
    TQGlyphArrayRef a = glyphsWithCounts(counts);
    const std::uint64_t before = GG_CharacterCount(a.get());
    GG_ManyToOne(a.get(), index, n);
    return countsOf(a.get()) + (GG_CharacterCount(a.get()) == before ? QString() : QStringLiteral(" (count changed)"));
}

// A call on "1 1 1": the counts afterwards and whether a level-1 line was logged.
QString onThreeGlyphs(const std::function<void(TQGlyphArray*)>& call) {
    // The capture starts before the array is made and lasts until the text is put together, so a
    // message from the call cannot be missed.
    LogCapture log;
    TQGlyphArrayRef a = glyphsWithCounts(QStringLiteral("1 1 1"));
    call(a.get());
    return countsOf(a.get()) + (log.messages().isEmpty() ? QStringLiteral(", silent") : QStringLiteral(", logged"));
}

// One row of the table: run does the work and puts all it found into a string, so a single
// comparison checks several values at once.
struct Case {
    const char* name;
    std::function<QString()> run;
    QString expected;
};

// The bodies are lambdas, so building the table touches no glyph array; the work happens when the
// test calls run.
const Case kCases[] = {
    {"the 1025th record of a newly made array grows it by half, to 1536",
     [] {
         // A thread used before might hold a larger spare buffer and hand it out, and the first
         // capacity would then not be 1024. The 1025th record adds half of 1024: 1024 + 512 =
         // 1536.
         return onNewThread([] {
             TQGlyphArrayRef a(GG_Alloc());
             const std::uint64_t fresh = a->fCapacity;
             for (int i = 0; i < 1025; ++i) GG_AppendGlyph(a.get(), TQGlyphRecord{});
             return QStringLiteral("%1 %2").arg(fresh).arg(a->fCapacity);
         });
     },
     "1024 1536"},
    {"a disposed buffer is kept for the next array of its own thread only",
     [] {
         const std::uint64_t here = GG_SpareBufferCount();
         const QString there = onNewThread([] {
             TQGlyphArray* grown = GG_Alloc();
             // Going beyond 1024 makes the buffer recognisable: an array that starts with 1536
             // must have been given this one.
             GG_InsertGlyphSlots(grown, 0, 1025);
             GG_Dispose(grown);
             const std::uint64_t kept = GG_SpareBufferCount();
             // The new array takes the spare, so the count falls from 1 to 0 while the array is
             // still alive.
             TQGlyphArrayRef again(GG_Alloc());
             return QStringLiteral("%1 %2 %3").arg(kept).arg(again->fCapacity).arg(GG_SpareBufferCount());
         });
         // The calling thread's own count must be the same as before, or the buffer went to a
         // stack shared between threads.
         return there + (GG_SpareBufferCount() == here ? QString() : QStringLiteral(" (spares crossed threads)"));
     },
     "1 1536 0"},
    {"an array disposed by a thread-local object destroyed after the spare stack frees its buffer",
     [] {
         return onNewThread([] {
             // Made before the stack, so destroyed after it as the thread ends.
             struct Holder {
                 TQGlyphArray* array = nullptr;
                 ~Holder() { GG_Dispose(array); }
             };
             // Thread-local objects are destroyed in the reverse order of their making, so this
             // line has to come before the first GG_Alloc.
             thread_local Holder holder;
             // The array is left for the destructor, which runs after "made" has been returned.
             // What the case really checks is that the thread then ends and can be joined.
             holder.array = GG_Alloc();
             return QStringLiteral("made");
         });
     },
     "made"},
    {"a ligature of 3 characters counts 3, a component of 3 glyphs 1",
     [] {
         // The arguments are a first glyph and a number of glyphs. The total is 1 + 3 + 1 + 1 = 6,
         // the whole component counting as one character.
         TQGlyphArrayRef a = glyphsWithCounts(QStringLiteral("1 3 p3 p3 p3 1"));
         return QStringLiteral("%1 %2 %3")
             .arg(GG_CountCharactersInRange(a.get(), 1, 1))
             .arg(GG_CountCharactersInRange(a.get(), 2, 3))
             .arg(GG_CharacterCount(a.get()));
     },
     "3 1 6"},
    {"inside a ligature the exact lookup answers none, the caching one the glyph after it",
     [] {
         // Characters 1 to 3 lie in the ligature, 4 belongs to glyph 2, 5 to the component of
         // glyphs 3 and 4, and 6 to glyph 5. The order of the lookups matters because the caching
         // one remembers where it was; a braced list is evaluated from left to right, so character
         // 1 is asked for after 6.
         TQGlyphArrayRef a = glyphsWithCounts(QStringLiteral("1 3 1 p2 p2 1"));
         return QStringList{number(GG_CharacterToGlyphOffsetIgnoringLigatures(a.get(), 2)),
                            number(GG_CharacterToGlyphOffset(a.get(), 2)),
                            number(GG_CharacterToGlyphOffsetIgnoringLigatures(a.get(), 5)),
                            number(GG_CharacterToGlyphOffset(a.get(), 6)),
                            // below the cached pair: the walk starts again from the first glyph
                            number(GG_CharacterToGlyphOffset(a.get(), 1))}
             .join(QLatin1Char(' '));
     },
     "none 2 3 5 1"},
    // The run table has room for the runs kept and no more: an inline element is packed for each
    // line that shows it.
    {"packing runs 5, 2, 5, 7 keeps runs 5, 2, 7 and renumbers the glyphs 0, 1, 0, 2",
     [] {
         TQGlyphArrayRef a(GG_Alloc());
         for (int r = 0; r < 8; ++r) {
             TQGlyphRunAttributes run = glyphtest::defaultRun();
             // The tracking value serves as a label that shows which of the eight runs were kept.
             run.tracking = r;
             GG_StartNewRun(a.get(), run);
         }
         for (std::uint64_t r : {1, 5, 2, 5, 7, 3}) {
             TQGlyphRecord g;
             g.fGlyphRunIndex = r;
             GG_AppendGlyph(a.get(), g);
         }
         // The second number is an end, not a count: glyphs 1 to 4 are packed and the last glyph,
         // of run 3, is left out. Runs are numbered in the order they are first met, so 5 becomes
         // 0, 2 becomes 1 and 7 becomes 2, and the second 5 uses 0 again.
         TQGlyphArrayRef packed(GG_PackRangeWithAttributes(a.get(), 1, 5, false));
         QStringList runs, indexes;
         for (std::uint64_t i = 0; i < packed->fRunAttributes->fCount; ++i)
             runs << QString::number(packed->fRunAttributes->fRuns[i].tracking);
         for (std::uint64_t i = 0; i < packed->fCount; ++i)
             indexes << QString::number(packed->fGlyphs[i].fGlyphRunIndex);
         return runs.join(QLatin1Char(',')) + QLatin1Char(' ') + indexes.join(QLatin1Char(',')) +
                QStringLiteral(" capacity %1 exact %2 run room %3")
                    .arg(packed->fCapacity)
                    .arg(int(packed->fExactBuffer))
                    .arg(packed->fRunAttributes->fCapacity);
     },
     "5,2,7 0,1,0,2 capacity 4 exact 1 run room 3"},
    {"one to many: a one-character glyph becomes a component", [] { return oneToMany("1", 0, 3); }, "p3 p3 p3"},
    {"one to many: a ligature splits into one-character glyphs and its remainder",
     [] { return oneToMany("1 4 1", 1, 2); }, "1 3 1 1"},
    {"one to many: as many glyphs as characters", [] { return oneToMany("3", 0, 3); }, "1 1 1"},
    {"one to many: more glyphs than characters end in a component", [] { return oneToMany("2", 0, 4); }, "1 p3 p3 p3"},
    {"one to many: a partial glyph grows its component", [] { return oneToMany("1 p2 p2", 2, 2); }, "1 p3 p3 p3"},
    {"one to many of each: ordinary glyphs of every kind in one pass",
     [] {
         // The glyph of one character becomes a component of three, the 4 splits into 3 and 1, the
         // 0 into two zeros, and the 2 into a single character and a component of three. The total
         // stays 8.
         return oneToManyEach("1 4 1 0 2", {{0, 3}, {1, 2}, {3, 2}, {4, 4}});
     },
     "p3 p3 p3 3 1 1 0 0 1 p3 p3 p3"},
    {"one to many of each: partial glyphs grow their components in turn",
     [] {
         // Expanding the second half of the component changes the first half too, since every
         // glyph of a component carries its size: p2 p2 becomes three times p3.
         return oneToManyEach("1 p2 p2 1", {{0, 2}, {2, 2}, {3, 3}});
     },
     "p2 p2 p3 p3 p3 p3 p3 p3"},
    {"one to many of each: one component grown twice, its neighbour of the same count once, in one pass",
     [] {
         // The first component grows by 2 and then by 1, the second by 3, so both end as p5 side
         // by side. The pass has to keep them apart although their counts are equal both before
         // and after.
         return oneToManyEach("p2 p2 p2 p2 1 p3 p3 p3", {{0, 3}, {1, 2}, {3, 4}, {4, 2}, {7, 2}});
     },
     "p5 p5 p5 p5 p5 p5 p5 p5 p5 p5 p2 p2 p4 p4 p4 p4"},
    {"one to many of each: a partial glyph of no characters",
     [] {
         // A count of zero also grows by n - 1. Three glyphs give p2, which covers two of them and
         // leaves p0 for the third; two glyphs give p1 and p0.
         return oneToManyEach("p0 1 p0", {{0, 3}, {2, 2}});
     },
     "p2 p2 p0 1 p1 p0"},
    {"one to many refuses fewer than two glyphs",
     [] { return onThreeGlyphs([](TQGlyphArray* a) { GG_OneToMany(a, 1, 1); }); }, "1 1 1, logged"},
    {"many to one: whole glyphs add up", [] { return manyToOne("2 1 1", 0, 3); }, "4"},
    {"many to one: inside one component the component shrinks", [] { return manyToOne("p3 p3 p3", 0, 2); }, "p2 p2"},
    {"many to one: across two components the remainders stay components", [] { return manyToOne("p2 p2 p2 p2", 1, 2); },
     "1 p2 p2"},
    {"many to one: a cut component on the right keeps its own character", [] { return manyToOne("1 p2 p2", 0, 2); },
     "1 1"},
    {"many to one: a cut component on the left keeps its own character", [] { return manyToOne("p2 p2 1", 1, 2); },
     "1 1"},
    {"ligating across a mark keeps the characters",
     [] {
         TQGlyphArrayRef a = glyphsWithCounts(QStringLiteral("1 1 1 1"));
         // Glyphs 0 and 2 are joined while glyph 1 between them stays, so the first takes over the
         // character of the third.
         GG_Ligate(a.get(), 0, 2);
         return countsOf(a.get());
     },
     "2 1 1"},
    {"an x advance of -50 moves every later glyph of the run, and the run's advance",
     [] {
         TQGlyphArrayRef a(GG_Alloc());
         for (int i = 0; i < 5; ++i) {
             TQGlyphRecord g;
             g.fGlyphX.fInt = 100 * i;
             GG_AppendGlyph(a.get(), g);
         }
         // The run covers glyphs 0 to 3 with an advance of 400. Glyph 4 lies outside it and keeps
         // its 400 whatever happens to the run.
         GG_SetNextPos(a.get(), 400, 0, 0, 4);
         const std::int16_t advance[] = {-50};
         // The third argument says which values follow, in the bits of an OpenType value format: 4
         // is the x advance, 3 is x and y placement together. An advance moves the glyphs after
         // this one, a placement only the glyph itself, so glyph 2 ends at 200 - 50 + 7 = 157 and
         // glyph 3 at 250.
         GG_AdjustPositionAndAdvance(a.get(), 1, 4, advance);
         const std::int16_t placement[] = {7, 3};  // x and y placement of glyph 2
         GG_AdjustPositionAndAdvance(a.get(), 2, 3, placement);
         // Moves are kept back and applied lazily, so they have to be settled up to the end of the
         // run before the positions are read.
         GG_AdjustToPosition(a.get(), 4);
         QStringList xs;
         for (std::uint64_t i = 0; i < a->fCount; ++i) xs << QString::number(a->fGlyphs[i].fGlyphX.fInt);
         return xs.join(QLatin1Char(' ')) +
                QStringLiteral(" y %1 advance %2").arg(a->fGlyphs[2].fGlyphY.fInt).arg(a->fRunAdvance);
     },
     "0 100 157 250 400 y 3 advance 350"},
    {"in a right-to-left run an advance change moves the glyph itself the other way",
     [] {
         TQGlyphArrayRef a(GG_Alloc());
         for (int i = 0; i < 3; ++i) GG_AppendGlyph(a.get(), TQGlyphRecord{});
         GG_SetNextPos(a.get(), 0, 0, 0, 3);
         // The direction must be set before the adjustment, which depends on it. Right to left the
         // pen moves before the glyph is placed, so 20 more units take glyph 1 itself and the
         // glyph after it to -20, along with the run's advance.
         GG_SetPositionAsRTL(a.get(), true);
         const std::int16_t advance[] = {20};
         GG_AdjustPositionAndAdvance(a.get(), 1, 4, advance);
         GG_AdjustToPosition(a.get(), 3);
         return QStringLiteral("%1 %2 %3 %4")
             .arg(a->fGlyphs[0].fGlyphX.fInt)
             .arg(a->fGlyphs[1].fGlyphX.fInt)
             .arg(a->fGlyphs[2].fGlyphX.fInt)
             .arg(a->fRunAdvance);
     },
     "0 -20 -20 -20"},
    {"a segment end squeezes its spaces and removes the tracking before them",
     [] {
         TQUDB_Initialize();
         TQGlyphArrayRef a(GG_Alloc());
         for (std::uint32_t c : {U'a', U'b', U'-', U' ', U' '}) {
             TQGlyphRecord g;
             g.fGlyphUnicode = c;
             g.fGlyphX.fFloat = 10;
             GG_AppendGlyph(a.get(), g);
         }
         a->fGlyphs[1].fGlyphTrackingExtra.fFloat = 2;  // "-" without tracking is passed over
         std::uint64_t newEnd = 0;
         // The two spaces free 10 each and the tracking of "b" another 2, which makes 22; "b"
         // shrinks from 10 to 8. The new end is 3, just after the hyphen. The squeezed spaces get
         // the special code 0xFFFB and the level passed as the fourth argument, 1.
         const double freed = GG_SqueezeWhiteSpaceAndRemoveTrackingForSegment(a.get(), 0, 5, 1, &newEnd, -1);
         return QStringLiteral("%1 %2 %3 %4 %5")
             .arg(freed)
             .arg(newEnd)
             .arg(a->fGlyphs[1].fGlyphX.fFloat)
             .arg(a->fGlyphs[4].fGlyphGID, 0, 16)
             .arg(a->fGlyphs[4].fGlyphDirLevel);
     },
     "22 3 8 fffb 1"},
    {"runs that differ only in tracking form one strike; only in case they may not ligate",
     [] {
         TQGlyphRunAttributesTable* t = GRA_Alloc();
         TQGlyphRunAttributes run = glyphtest::defaultRun();
         // Ligatures are switched on in all three runs, so that a refusal to ligate can only come
         // from the difference in case.
         run.ligatures = true;
         GRA_Append(t, run);
         run.tracking = 40;
         GRA_Append(t, run);
         // Tracking goes back to 0 so that the third run differs from the first in case alone.
         run.tracking = 0;
         run.caseType = 1;
         GRA_Append(t, run);
         const QString out = QStringLiteral("%1 %2 %3 %4")
                                 .arg(int(GRA_CanFormStrikeAcrossRuns(t, 0, 1)))
                                 .arg(int(GRA_CanFormLigatureAcrossRuns(t, 0, 1)))
                                 .arg(int(GRA_CanFormStrikeAcrossRuns(t, 0, 2)))
                                 .arg(int(GRA_CanFormLigatureAcrossRuns(t, 0, 2)));
         GRA_Dispose(t);
         return out;
     },
     "1 1 1 0"},
    {"table bands of equal metrics in a row share a run; other metrics, or runs removed, start a new one",
     [] {
         TQGlyphRunAttributesTable* t = GRA_Alloc();
         GRA_Append(t, glyphtest::defaultRun());
         // Two separate objects with equal metrics show that runs are shared by comparing metrics,
         // not addresses.
         const glyphtest::TestGlypher band, sameHeight;
         QStringList runs;
         // Only the run added last is compared: after the null glypher the first band gets a new
         // run, 3, and does not return to run 1.
         for (const TQGlypher* g : std::initializer_list<const TQGlypher*>{&band, &sameHeight, nullptr, &band})
             runs << QString::number(GRA_AddTableRenderingRunAtIndex(t, 0, g));
         GRA_RemoveAllRuns(t);
         GRA_Append(t, glyphtest::defaultRun());
         // After the removal the table must not remember the earlier band. The count of 2 shows
         // that a run was really added and that index 1 is not a leftover.
         runs << QString::number(GRA_AddTableRenderingRunAtIndex(t, 0, &band)) << QString::number(t->fCount);
         GRA_Dispose(t);
         return runs.join(QLatin1Char(' '));
     },
     "1 1 2 3 1 2"},
    {"the state assigned without the records: the source's runs, or the array's own when it has none",
     [] {
         TQGlyphArrayRef source = glyphsWithCounts(QStringLiteral("1 1"));
         GG_SetAttributes(source.get(), GRA_Alloc(), true);
         GG_StartNewRun(source.get(), glyphtest::defaultRun());
         GG_StartNewRun(source.get(), glyphtest::defaultRun());
         source->fBaseDirection = 3;
         TQGlyphArrayRef array = glyphsWithCounts(QStringLiteral("1"));
         GG_SetAttributes(array.get(), GRA_Alloc(), true);
         GG_StartNewRun(array.get(), glyphtest::defaultRun());
         // The last argument is the new number of glyphs. The array grows from 1 to 5 and takes
         // the source's two runs and base direction, but no records, so the caller has to fill
         // them through the returned pointer.
         const TQGlyphRecord* records = GG_AssignStateWithAttributes(array.get(), source.get(), 5);
         QStringList out{QStringLiteral("%1 %2 %3 %4")
                             .arg(records == array->fGlyphs)
                             .arg(array->fCount)
                             .arg(array->fRunAttributes->fCount)
                             .arg(array->fBaseDirection)};
         TQGlyphArrayRef none(GG_Alloc());
         GG_SetAttributes(none.get(), nullptr, false);
         // A source without a run table leaves the array's two runs in place, while its count and
         // its base direction of 0 are still taken over.
         GG_AssignStateWithAttributes(array.get(), none.get(), 1);
         out << QStringLiteral("%1 %2 %3")
                    .arg(array->fCount)
                    .arg(array->fRunAttributes->fCount)
                    .arg(array->fBaseDirection);
         return out.join(QStringLiteral("; "));
     },
     "1 5 2 3; 1 2 0"},
    {"shortening beyond the count is refused and logged",
     [] { return onThreeGlyphs([](TQGlyphArray* a) { GG_ShortenToLength(a, 4); }); }, "1 1 1, logged"},
    {"inflating the last glyph: nothing to inflate, a partial, a whole glyph",
     [] {
         auto reason = [](const QString& counts) {
             TQGlyphArrayRef a = glyphsWithCounts(counts);
             try {
                 GG_InflateLastGlyph(a.get(), 2);
             } catch (const Exception& e) {
                 // For another kind of exception the name is returned in place of the reason, so
                 // the expected text also fixes the type. Only a whole glyph can be inflated: 2
                 // more characters turn "1 2" into "1 4".
                 return e.name() == kInternalInconsistencyException ? e.reason() : e.name();
             }
             return countsOf(a.get());
         };
         return QStringList{reason(QString()), reason(QStringLiteral("1 p2 p2")), reason(QStringLiteral("1 2"))}.join(
             QStringLiteral("; "));
     },
     "GG_InflateLastGlyph no glyph to inflate; GG_InflateLastGlyph tried to inflate a partial; 1 4"},
};

}  // namespace

TEST(GlyphArray, Cases) {
    // A failed expectation does not stop the loop, so one run reports every case that fails, by
    // name.
    for (const Case& c : kCases) EXPECT_EQ(c.run(), c.expected) << c.name;
}

// Indexes outside the array or its run table are the caller's fault: debug builds stop naming
// it, release builds change nothing and log nothing.
TEST(GlyphArrayDeathTest, MisusesStopDebugBuildsAndChangeNothingInRelease) {
    // The fault is matched as a pattern against what the dying process prints. Its ranges end at
    // first glyph plus count, so removing 5 glyphs from glyph 2 is reported as 2 to 7.
    struct Misuse {
        const char* name;
        std::function<void(TQGlyphArray*)> call;
        const char* fault;
    };
    const Misuse misuses[] = {
        {"removing past the end", [](TQGlyphArray* a) { GG_RemoveGlyphs(a, 2, 5); },
         "GG_RemoveGlyphs: glyphs 2 to 7 outside an array of 3"},
        {"inserting past the end", [](TQGlyphArray* a) { GG_InsertGlyphSlots(a, 4, 1); },
         "GG_InsertGlyphSlots: glyphs 4 to 4 outside an array of 3"},
        {"one to many past the end", [](TQGlyphArray* a) { GG_OneToMany(a, 3, 2); },
         "GG_OneToMany: glyphs 3 to 4 outside an array of 3"},
        {"one to many of each out of order",
         [](TQGlyphArray* a) {
             // Expansions must come in rising order of index. The number in the message is the
             // place in the list, here the second entry, and not a glyph.
             GG_OneToManyEach(a, {{1, 2}, {0, 2}});
         },
         "GG_OneToManyEach: expansion 1 out of order or range"},
        {"many to one past the end", [](TQGlyphArray* a) { GG_ManyToOne(a, 1, 3); },
         "GG_ManyToOne: glyphs 1 to 4 outside an array of 3"},
        {"ligating past the end", [](TQGlyphArray* a) { GG_Ligate(a, 0, 7); },
         "GG_Ligate: glyphs 7 to 8 outside an array of 3"},
        {"ligating backwards", [](TQGlyphArray* a) { GG_Ligate(a, 2, 1); },
         "GG_Ligate: glyph 1 does not follow glyph 2"},
        {"setting a code point past the end", [](TQGlyphArray* a) { GG_SetGlyphUnicode(a, 3, 'x'); },
         "GG_SetGlyphUnicode: glyphs 3 to 4 outside an array of 3"},
        {"positioning past the end",
         [](TQGlyphArray* a) {
             // The index 3 is one past the last glyph, the nearest value that is out of range.
             const std::int16_t v[] = {5};
             GG_AdjustPositionAndAdvance(a, 3, 4, v);
         },
         "GG_AdjustPositionAndAdvance: glyphs 3 to 4 outside an array of 3"},
        {"a positioning run past the end", [](TQGlyphArray* a) { GG_SetNextPos(a, 0, 0, 1, 9); },
         "GG_SetNextPos: glyphs 1 to 9 outside an array of 3"},
        {"counting past the end", [](TQGlyphArray* a) { EXPECT_EQ(GG_CountCharactersInRange(a, 2, 4), 0u); },
         "GG_CountCharactersInRange: glyphs 2 to 6 outside an array of 3"},
        {"a run outside the table",
         [](TQGlyphArray* a) { EXPECT_FALSE(GRA_CanFormStrikeAcrossRuns(a->fRunAttributes, 0, 3)); },
         "GRA_CanFormStrikeAcrossRuns: runs 0 and 3 outside a table of 1"},
        {"packing a glyph that names a run of no table",
         [](TQGlyphArray* a) {
             // Only the middle glyph names a run that does not exist. In a release build packing
             // goes on with the one real run, and the index is put back afterwards so that the
             // array is left as it was given.
             a->fGlyphs[1].fGlyphRunIndex = 9;
             TQGlyphArrayRef packed(GG_PackRangeWithAttributes(a, 0, 3, false));
             EXPECT_EQ(packed->fRunAttributes->fCount, 1u);
             a->fGlyphs[1].fGlyphRunIndex = 0;
         },
         "GG_PackRangeWithAttributes: glyph 1 names run 9 of no table"},
    };
    // The threadsafe style starts the test program afresh for each death test instead of only
    // forking it, so the child does not depend on the state of threads in the parent.
    if constexpr (kTQCheckInvariants) GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Misuse& m : misuses) {
        if constexpr (kTQCheckInvariants) {
            EXPECT_DEATH(
                {
                    TQGlyphArrayRef a = glyphsWithCounts(QStringLiteral("1 1 1"));
                    m.call(a.get());
                },
                m.fault)
                << m.name;
        } else {
            // The release build has to do both: leave the counts as they were and log nothing.
            // This differs from GG_ShortenToLength, which refuses a length beyond the count with a
            // logged line.
            EXPECT_EQ(onThreeGlyphs(m.call), QStringLiteral("1 1 1, silent")) << m.name;
        }
    }
}

}  // namespace kavrit
