"""The text of what kavrit prints, read back from the PDF. A heading in Times New Roman Bold, whose
font table entry is written as LibreOffice writes it, where no such font is installed, opens and
prints in the face fontconfig matches for that family and weight, under the machine's own
fontconfig configuration as under the tests' (testdata/fontconfig/fonts.conf): the RTF font
matching panel shows for the font that is not installed (Cancel opens nothing, OK its choices),
the screenshot
shows it, pdftotext finds its line between the two others, as far below the line above as its
size, and pdffonts names the matched face. A trilingual RTF (an Arabic word in an English line, a
word with a shadda, Hebrew with its points, a justified Arabic paragraph) prints as typed:
pdftotext finds every word whole. A ten-page RTF whose first line is a link with ligatures and a
page-total field prints the link's every letter and the document's page count."""

import os
import re
import subprocess
import time

from e2e import FONTS_CONF, case, check

PROGRAM = "app/kavrit/kavrit"
SYSTEM_CONF = "/etc/fonts/fonts.conf"

HEADING = (b"{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}"
           b"{\\f1\\fswiss\\fprq2\\fcharset0 DejaVu Sans;}}"
           b"{\\pard\\plain \\f1\\fs24 Line above.\\par}"
           b"{\\pard\\plain \\f0\\b\\fs32 Heading in bold\\par}"
           b"{\\pard\\plain \\f1\\fs24 Body text in plain.\\par}}")

ARABIC = "مرحبا بكم في عمّان، مدينة جميلة وقديمة على التلال"
TYPED = ["Hello", "مرحبا", "שָׁלוֹם", "friends.", "زرنا", "وعمّان", "أمس", "עוֹלָם", "ספר"]
DIRECTION_MARKS = re.compile("[\u200e\u200f\u202a-\u202e]")


def escaped(text):
    return "".join(c if ord(c) < 128 else "\\u%d?" % ord(c) for c in text)


def trilingual():
    justified = " ".join([ARABIC] * 6)
    return ("{\\rtf1\\ansi\\uc1{\\fonttbl{\\f0 DejaVu Serif;}{\\f1 Noto Naskh Arabic;}{\\f2 Noto Serif Hebrew;}}"
            "{\\pard\\plain\\f0\\fs24 Hello {\\f1 " + escaped("مرحبا") + "} and {\\f2 " + escaped("שָׁלוֹם")
            + "} friends.\\par}"
            "{\\pard\\rtlpar\\plain\\f1\\fs28 " + escaped("زرنا وعمّان أمس") + "\\par}"
            "{\\pard\\rtlpar\\plain\\f2\\fs24 " + escaped("שָׁלוֹם עוֹלָם ספר") + "\\par}"
            "{\\pard\\rtlpar\\qj\\plain\\f1\\fs24 " + escaped(justified) + "\\par}}").encode("ascii"), justified


def written(run, name, contents):
    source = run.path(name + ".rtf")
    with open(source, "wb") as f:
        f.write(contents)
    return source


def printed(run, name, contents, env=None, unmatched=False):
    """The RTF opened in kavrit (a screenshot once its text is drawn) and printed with Ctrl+P and
    Return to a PDF; the PDF's path. A font of the RTF that is unmatched brings up the font matching
    panel, whose choices OK takes."""
    program = run.start(PROGRAM, written(run, name, contents), env=env)
    if unmatched:
        panel = program.window("RTF Font Matching", timeout=120)
        panel.screenshot(name + "-font-matching", until=lambda shot: shot.ink(threshold=110) > 300, timeout=60)
        panel.key("Return")
    window = program.window(name, timeout=120)
    window.screenshot(name, until=lambda shot: shot.ink(threshold=110) > 300, timeout=60)
    window.key("ctrl+p")
    program.window("Print").key("Return")
    # An imported document is untitled: printed into the home folder under its name.
    pdf = os.path.join(run.env["HOME"], name + ".pdf")
    deadline = time.monotonic() + 60
    # The file is put in place whole (renamed into place once the job ended).
    while not os.path.exists(pdf):
        check(time.monotonic() < deadline, f"{pdf}: not written after Return in the print dialog")
        time.sleep(0.5)
    window.key("ctrl+q")
    program.expect_exit(0)
    return pdf


def output(command, env=None):
    done = subprocess.run(command, capture_output=True, text=True, timeout=60, env=env)
    check(done.returncode == 0, f"{' '.join(command)}: exit {done.returncode}: {done.stderr[-300:]}")
    return done.stdout


@case("pdf_text: a heading in a face that is not installed is drawn and printed in fontconfig's match")
def face_not_installed(run):
    for label, conf in (("system", SYSTEM_CONF), ("tests", FONTS_CONF)):
        if not os.path.exists(conf):
            continue
        env = dict(run.env, FONTCONFIG_FILE=conf)
        matched = output(["fc-match", "-f", "%{postscriptname}", "Times New Roman:bold"], env=env)
        cancelled = run.start(PROGRAM, written(run, "cancelled-" + label, HEADING), env={"FONTCONFIG_FILE": conf})
        panel = cancelled.window("RTF Font Matching", timeout=120)
        panel.screenshot("cancelled-" + label, until=lambda shot: shot.ink(threshold=110) > 300, timeout=60)
        panel.key("Escape")
        welcome = cancelled.window("Welcome to Kavrit", timeout=60)
        shown = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^cancelled-" + label + "$"],
                               env=run.env, capture_output=True, text=True, timeout=10).stdout.split()
        check(not shown, f"the font matching panel cancelled ({label}): the document opened all the same")
        welcome.key("ctrl+q")
        cancelled.expect_exit(0)
        pdf = printed(run, "heading-" + label, HEADING, env={"FONTCONFIG_FILE": conf}, unmatched=True)
        text = " ".join(output(["pdftotext", pdf, "-"]).split())
        check("Line above. Heading in bold Body text in plain." in text, f"pdftotext {pdf} ({label}): {text!r}")
        fonts = output(["pdffonts", pdf])
        check("+" + matched + " " in fonts, f"pdffonts {pdf} ({label}): no {matched}:\n{fonts}")
        # The tops of the lines' first words, in points from the page's top.
        boxes = output(["pdftotext", "-bbox", pdf, "-"])
        tops = {m.group(2): float(m.group(1)) for m in re.finditer(r'yMin="([0-9.]+)"[^>]*>(Line|Heading|Body)<', boxes)}
        check(len(tops) == 3, f"pdftotext -bbox {pdf} ({label}): the lines' words {tops}")
        check(tops["Body"] - tops["Heading"] >= 16,
              f"{pdf} ({label}): the heading's line is {tops['Body'] - tops['Heading']:.1f} points tall, under its 16")


@case("pdf_text: Arabic and Hebrew print to PDF as typed")
def right_to_left_words(run):
    contents, justified = trilingual()
    pdf = printed(run, "trilingual", contents)
    words = DIRECTION_MARKS.sub(" ", output(["pdftotext", pdf, "-"])).replace("،", " ").split()
    missing = [w for w in TYPED if w not in words]
    check(not missing, f"pdftotext {pdf}: {missing} not found whole in {' '.join(words)!r}")
    typed = justified.replace("،", " ").split()
    broken = sorted({w for w in typed if words.count(w) < typed.count(w)})
    check(not broken, f"pdftotext {pdf}: the justified paragraph's {broken} not found whole")
    # The streams are compressed at the programs' deflate level, 4: zlib's header says "fast" (its
    # levels 2 to 5) where its own default, 6, would say "default".
    with open(pdf, "rb") as f:
        data = f.read()
    levels = {data[m.end() + 1] >> 6 for m in re.finditer(rb"/Filter /FlateDecode[^>]*>>\s*stream\r?\n", data)}
    check(levels == {1}, f"{pdf}: its streams' zlib headers give the levels {levels}, not the programs' 4 alone")


# Ten pages: more than the window lays out before it shows the first ones.
LINKED = (b"{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Serif;}}\\f0\\fs24 "
          b"{\\field{\\*\\fldinst HYPERLINK \"https://example.com/\"}{\\fldrslt The field office}} "
          b"is on page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} of {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}."
          b"\\par" + b"\\page Another page.\\par" * 9 + b"}")


@case("pdf_text: a link's ligatures and the page total print as the page shows them")
def link_and_page_total(run):
    pdf = printed(run, "linked", LINKED)
    text = " ".join(output(["pdftotext", pdf, "-"]).split())
    check("The field office is on page 1 of 10." in text, f"pdftotext {pdf}: {text!r}")
