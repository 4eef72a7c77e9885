// The lines command over DejaVu Serif (fonts-dejavu-core).

#include "tools/layout/LayoutTool.h"

#include "platform/graphics/tests/TestOutputFolder.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// Runs the tool inside the test process through runKavritLayout and checks its three results: the
// status, the text left in out and err, and the image file. The printed rows are matched by
// pattern and by how their numbers relate, not against fixed measurements, and an image is only
// required not to be empty. Status 0 is expected for work done, 1 for well-formed arguments that
// fail later, and 2 for arguments refused.
TEST(LayoutTool, PrintsEveryLineAndDrawsThem) {
    QString out, err;
    const TestOutputFolder output;
    const QString png = output.filePath(QStringLiteral("kavrit-layout-lines.png"));
    ASSERT_EQ(runKavritLayout({QStringLiteral("lines"), QStringLiteral("--width"), QStringLiteral("150"),
                               QStringLiteral("--align"), QStringLiteral("justified"),
                               QStringLiteral("The quick brown fox jumps over the lazy dog and runs away.\nSecond"),
                               QStringLiteral("--png"), png},
                              out, err),
              0)
        << err.toStdString();
    // Trimming drops the final newline, which would otherwise split off an empty last entry that
    // the pattern rejects. Three lines is the least possible: the first paragraph must break at
    // width 150, and the second adds one.
    const QStringList lines = out.trimmed().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 3);
    const QRegularExpression form(
        QStringLiteral("^(\\d+)\\+(\\d+) flags=0x([0-9a-f]+) advance=([0-9.]+) slop=(-?[0-9.]+) height=([0-9.]+) "
                       "baseline=([0-9.]+) \".*\"$"));
    // The expected start of the next line. It is not reset between paragraphs, so the second
    // paragraph's offset has to continue the count of the first.
    std::uint64_t next = 0;
    for (const QString& line : lines) {
        const auto m = form.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        EXPECT_EQ(m.captured(1).toULongLong(), next);  // the lines follow each other
        next += m.captured(2).toULongLong();
        // Slop is what the advance leaves of the width: an advance of 140.5 needs a slop of 9.5.
        // This holds for a paragraph's last line too, and the tolerance covers rounding in the
        // printed values.
        EXPECT_NEAR(m.captured(4).toDouble() + m.captured(5).toDouble(), 150, 0.002);
    }
    // The space after the digit keeps 0x1 from also matching a longer value such as 0x10. Bit 0
    // marks first and bit 1 last, so a paragraph's only line has both: 1 + 2 = 3.
    EXPECT_TRUE(lines.front().contains(QLatin1String("flags=0x1 ")));  // first, not last
    EXPECT_TRUE(lines.back().contains(QLatin1String("flags=0x3 ")));   // the second paragraph's one line
    EXPECT_GT(QFileInfo(png).size(), 0);
}

TEST(LayoutTool, RefusesBadArguments) {
    // In turn: no subcommand, no text, a width of zero, an unknown alignment word, and text given
    // both directly and by file.
    for (const QStringList& arguments :
         {QStringList{}, QStringList{QStringLiteral("lines")},
          QStringList{QStringLiteral("lines"), QStringLiteral("--width"), QStringLiteral("0"), QStringLiteral("a")},
          QStringList{QStringLiteral("lines"), QStringLiteral("--align"), QStringLiteral("left"), QStringLiteral("a")},
          QStringList{QStringLiteral("lines"), QStringLiteral("a"), QStringLiteral("--text-file"),
                      QStringLiteral("f")}}) {
        QString out, err;
        EXPECT_EQ(runKavritLayout(arguments, out, err), 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(err.startsWith(QLatin1String("usage:")));
    }
    // Every subcommand names the option it does not know.
    for (const char* command : {"frame", "plan", "edit"}) {
        // No doc.kavrit is made here, so the expected 2 also requires that the option is refused
        // before a missing file could turn the answer into 1.
        QString out, err;
        EXPECT_EQ(runKavritLayout(
                      {QLatin1String(command), QStringLiteral("doc.kavrit"), QStringLiteral("--frobnicate")}, out, err),
                  2)
            << command;
        EXPECT_TRUE(err.startsWith(QLatin1String("kavrit-layout: unknown option --frobnicate"))) << err.toStdString();
        EXPECT_TRUE(err.contains(QLatin1String("usage:"))) << command;
    }
    QString out, err;
    // The arguments are well formed and only the font cannot be found, hence 1 and not 2.
    EXPECT_EQ(runKavritLayout({QStringLiteral("lines"), QStringLiteral("--font"), QStringLiteral("NoSuchFont-X"),
                               QStringLiteral("a")},
                              out, err),
              1);
}

TEST(LayoutTool, FrameCommand) {
    const TestOutputFolder output;
    const QString png = output.filePath(QStringLiteral("kavrit-layout-frame-test.png"));
    QString out, err;
    ASSERT_EQ(runKavritLayout({QStringLiteral("frame"), QStringLiteral("--width"), QStringLiteral("150"),
                               QStringLiteral("The quick brown fox jumps over the lazy dog\nSecond."),
                               QStringLiteral("--png"), png},
                              out, err),
              0)
        << err.toStdString();
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One frame row, then at least a line row and a chunk row for each of the two paragraphs: 1 +
    // 2 + 2.
    ASSERT_GE(lines.size(), 5);
    const auto frame =
        QRegularExpression(QStringLiteral("^frame width=150 height=([0-9.]+) advance=([0-9.]+) lines=(\\d+)$"))
            .match(lines[0]);
    ASSERT_TRUE(frame.hasMatch()) << lines[0].toStdString();
    // Compared as printed strings, so the two must agree to the last digit shown.
    EXPECT_EQ(frame.captured(1), frame.captured(2)) << "no inline reaches below the lines";
    const qsizetype count = frame.captured(3).toLongLong();
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^line "))).size(), count);
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^chunk "))).size(), count) << "a line is a chunk";
    EXPECT_GT(QFileInfo(png).size(), 0);
    QString out2, err2;
    EXPECT_EQ(runKavritLayout({QStringLiteral("frame"), QStringLiteral("x")}, out2, err2), 2) << "no width";
    const QTemporaryDir empty;
    // The lines command refuses a width of 0 with 2; here 1 is expected, so the width has to get
    // past the argument check for the path to be what fails.
    EXPECT_EQ(runKavritLayout({QStringLiteral("frame"), QStringLiteral("--width"), QStringLiteral("0"), empty.path()},
                              out2, err2),
              1)
        << "a folder that is no document";
}

}  // namespace
}  // namespace kavrit
