<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>kavrit::AutotitleUITr</name>
    <message>
        <source>Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Curr#</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prev</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page#</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Var</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert element</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit title flows...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>untitled flow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title flow name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mention</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TOC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cross reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some deleted title flows are used by Auto-titles of the document.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can delete those Auto-titles or restore the deleted flows.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Auto-titles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore Flows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-Title Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The setup &quot;%1&quot; already exists. Do you want to replace it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A setup with that name already exists. Replacing it will overwrite its current contents.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a title flow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the title flow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Numbering:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start &amp;at:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Increment:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert before:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continuation indent:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continuation margin:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask for title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Include in TOC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List separately in TOC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart numbering with the parent level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left to right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right to left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-indent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setups:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save Setup...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Own format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (From document)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (Modified)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;no setups&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; can&apos;t be used for a setup.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A setup name is a file name: it can&apos;t be empty, &quot;.&quot; or &quot;..&quot;, or hold &quot;/&quot; or &quot;\&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The setup &quot;%1&quot; could not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Variable %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>untitled setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target ID:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target ID already used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tags:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tags</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marker:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cross-Reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Existing Targets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-titles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Virtual Target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Element</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Format...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>untitled Reference Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Reference Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Reference Format &quot;%1&quot; already exists. Do you want to replace it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A reference Format with that name already exists. Replacing it will overwrite its current contents.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t save Reference Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not save the Reference Format.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>image #%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>autotitle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target ID already Used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The target ID &quot;%1&quot; is already used, try choosing another ID.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This target is not associated with any part of the document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assign Virtual Target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page #</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note #</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-title format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-title title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-title curr#</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-title prev#%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Autotitle range start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Autotitle range end</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;use default&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Number Texts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Above:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Below:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Above, same page:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Below, same page:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next page:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous page:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opposite page:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;#&quot; stands for the page number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Markers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;any or no marker&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no marker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find previous marked text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find next marked text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;use surrounding&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Changes to Auto-Title Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outdent Level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indent Level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All references</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>References to missing targets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>References that would read differently</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kavrit::BibliographyTr</name>
    <message>
        <source>&lt;citation at the beginning of text&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Live Bibliography Scan Problem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no open reference library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some citations could not be found in the reference database. The bibliography may be incomplete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No citation was found in the reference database. A bibliography was not created.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There were some problems scanning the document. Error code: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan Problem</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kavrit::ControllerTr</name>
    <message>
        <source>Scanning selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>untitled bookmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>untitled story point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Document rendering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Style</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kavrit::ControlsTr</name>
    <message>
        <source>Delete the notes of the deleted streams</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move the notes to:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arabic (Mac)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arabic (ISO8859-6)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arabic (Windows)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Baltic (ISO8853-4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Baltic (Windows)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Central European (Mac)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Central European (ISO8859-2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Central European (Windows)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cyrillic (Mac)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cyrillic (ISO8859-5)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cyrillic (Windows)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farsi (Mac)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Greek (Mac)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Greek (ISO8859-7)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Greek (Windows)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hebrew (Mac)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hebrew (ISO8859-8)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hebrew (Windows)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Japanese (Mac)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Japanese (Windows)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Japanese (Shift-JIS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Japanese (EUC)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Korean (Mac)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Korean (Windows)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Korean (ISO 2022-KR)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Korean (EUC)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Roman (Mac)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Roman (ISO8859-1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Roman (Windows)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turkish (Mac)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turkish (ISO8853-9)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turkish (Windows)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Croatian (Mac)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Icelandic (Mac)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Romanian (Mac)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Simplified Chinese (Mac)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Simplified Chinese (Windows)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Traditional Chinese (Mac)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Traditional Chinese (Windows)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chinese (GB 18030)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Traditional Chinese (DOS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ukrainian (ISO8853-5)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto detect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unicode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UTF-8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Middle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Justify</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;any direction&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left to Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right to Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;any line&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Underline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strikethrough</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double Underline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double Strikethrough</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Underline and Overline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Points</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centimeters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart every page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart every section</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart every page range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom of page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Below text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End of document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nowhere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Between Paragraphs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anywhere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arabic (1, 2, 3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Asterisk (*, **, ***)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Roman (i, ii, iii)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Roman caps (I, II, III)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Latin (a, b, c)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Latin caps (A, B, C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Symbol (*, %@, %@, %@)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hebrew (%@, %@, %@)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arabic Indic (%@, %@, %@)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Persian (%@, %@, %@)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Greek (%@%@, %@%@, %@%@)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Greek (academy) (%@, %@, %@)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arabic (1, 2, 3, 4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Roman (i, ii, iii, iv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Roman caps (I, II, III, IV)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Latin (a, b, c, d)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Latin caps (A, B, C, D)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left to right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right to left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;any position&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Superscript</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subscript</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;any case&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Caps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Small Caps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;any fill type&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Asterisk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bullet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ellipsis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;any script&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;any stroke type&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t wrap text around</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrap around left side</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrap around right side</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrap on both sides</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrap on bigger side</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrap above and below</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrap above and below and center</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrap above and below and align left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrap above and below and align right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 pt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(%@)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;any family&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;any face&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;any size&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Images (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drag Image Here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light Grey (old default)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Almost White</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Black and Snow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blue fibers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bluish Canvas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t Concentrate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dark Grey fiber</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deep Blue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grey Cloth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grey Crumpled paper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grey fibers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marble and Leaves</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notebook</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On the wall</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parchment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light purple</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Purplish texture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set in Stone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Simply Black</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quite White</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>White with texture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yellow texture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hairline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other Font Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font Size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text to Citations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Citation delimiters:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Czech-Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Czeck-Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Danish-Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Danish-Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dutch-Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dutch-Alternate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dutch-Archaic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dutch-Guillemets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>English-US</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>English-UK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finnish-Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finnish-Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>French</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>German-Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>German-Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Greek</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Greek-Alternative</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hebrew-Modern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hebrew-Old</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hungarian</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Italian-Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Norwegian-Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Norwegian-Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Persian</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Polish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Portuguese-Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Romanian-Academic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Romanian-Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Russian</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slovak-Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slovak-Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slovenian</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spanish-Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swedish-Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swedish-Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turkish-Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> + Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> + Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;any stroke weight&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.2f pt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.1f%%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other Stroke Weight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stroke Weight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Percent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;any variation&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customize Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fit Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fit Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Zoom Level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom Level:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resize Side Pane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kavrit::EditingTr</name>
    <message>
        <source>%1 copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the +a </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Auto-Title...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-Title flow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Citation...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Hyperlink...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Hyperlink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note Stream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Reference...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jump to Target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jump to next Reference to this Target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Bookmark...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jump to Reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignore spelling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Learn spelling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Story Point...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Look Up in Dictionary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert image...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference without a Target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot jump to target because this Reference points to a Target that does not exist in the text (a Virtual Target).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Setup...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plain Text...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RTF...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Word Format...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OPML...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Plain Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste Plain Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Character Attributes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste Character Attributes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Paragraph Attributes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste Paragraph Attributes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy List Attributes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste List Attributes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compact View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter Full Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paragraph &amp;Ruler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Bottom Bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Side Pane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Outline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Story</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spaces</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tabs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soft Hyphens</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line Breaks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paragraph Breaks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Column Breaks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Section Breaks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Breaks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Style Breaks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Invisible Characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Margins</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Header/Footer Frames</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invisible Table Lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Citations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-Titles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>References</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hyperlinks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Table...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert Text to Table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Section from Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Variable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Special Character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left to Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right to Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Increase One Level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decrease One Level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Increment List Level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decrement List Level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue Same Level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Style Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Character Style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paragraph Style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Section Style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Page Style Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Page Style from Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Section Style Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Section Style from Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Paragraph Style Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Paragraph Style from Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Character Style Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Character Style from Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace Styles...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Document Setup...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete All Comments...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comments Pane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bring Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bring to Front</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Backward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send to Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to Page...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Track Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Track Changes Button</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause Tracking Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accept Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reject Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Next Misspelling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spelling...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Spelling in Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Spelling in Document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort Ascending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort Descending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repeat Last Sort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Table of Contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Next Reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Previous Reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle Palettes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset Palette Positions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Palette</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Correct Spelling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Element</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Element</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Image into Element</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fit Element Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fit Element Height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Backward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extend Selection Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extend Selection Backward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extend Selection Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extend Selection Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extend Selection Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extend Selection Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Word Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Word Backward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Word Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Word Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extend Selection Word Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extend Selection Word Backward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extend Selection Word Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extend Selection Word Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to Beginning of Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to End of Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extend Selection to Beginning of Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extend Selection to End of Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to Beginning of Paragraph</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to End of Paragraph</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extend Selection to Beginning of Paragraph</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extend Selection to End of Paragraph</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extend Selection Paragraph Backward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extend Selection Paragraph Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to Beginning of Document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to End of Document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extend Selection to Beginning of Document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extend Selection to End of Document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extend Selection Page Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extend Selection Page Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scroll Page Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scroll Page Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scroll to Beginning of Document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scroll to End of Document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Backward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Word Backward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Word Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Paragraph</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line Break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soft Hyphen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Direction Breaking Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel Operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus on Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fake User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Word Count Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selection Rebuild Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Miscellaneous Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XML Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit character style...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit paragraph style...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit page style...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit section style...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit style sets...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Previous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jump to Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use Selection for Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert Text to Citations...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unscan Document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch to Reference Database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find in Reference Database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter Citation Manually...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify Citations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan Document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Synchronize Database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bib &amp;&amp; Cit. style Mapping...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Sets...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List Style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save List Style Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New List Style from Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Auto-Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit title flows...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Sibling Heading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Child Heading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Parent-Level Heading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Heading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Tag Levels Separately</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Remarks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Index Record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit note attributes...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cross-&amp;Reference...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inde&amp;x...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Index Record and Mar&amp;k</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quick Index...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Hyperlink...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Story &amp;Point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text &amp;Box</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply Marker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find previous marked text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find next marked text</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kavrit::FindSetsTr</name>
    <message>
        <source>empty Find Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The find expression is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No part of the document is searched</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Searches the selection, which a run empties</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kavrit::FindUITr</name>
    <message>
        <source>Or</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Any Character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Digit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whitespace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Letter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alphanumeric</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Character Range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Character Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Word Boundary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Negated Word Boundary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paragraph Boundary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Negated Paragraph Boundary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text End</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Citation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hyperlink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backreference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anything</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Found Expression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Custom Find Expression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Find Expression &quot;%1&quot; already exists. Do you wish to replace it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A Find Expression with that name already exists. Replacing it will overwrite its current contents.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t save expression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not save the expression.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ungroup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Selection to Menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>untitled Find Expression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Special character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Family: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Face: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Weight: Hairline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Weight: %1 pt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Weight: %1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no formatting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Character Style: &quot;%1&quot;, Variation: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Character Style: &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Character Style Variation: &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language: &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marker: &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Main Font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Size: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Secondary Font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Size: %1 %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Script: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Character Direction: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill type: %1, Colour: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill type: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill colour: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stroke</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Type: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Colour: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Stroke: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background type: %1, Colour: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background type: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background colour: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Baseline Shift: %1 pt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tracking: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Case: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bad formatting of unicode number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Once</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optional</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zero or more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Once or more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exactly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This much or more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repeat:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimum:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Greedy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capturing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Negated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Negate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Characters:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing Replaced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing Found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Replaced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Sets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Find Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Count</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ACTION LIBRARY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Actions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 in &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Document to run Actions with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run %1 Find Actions with &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run &quot;%1&quot; with &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Action not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Find Actions available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run All Find Actions with &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>untitled Find Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete the Find Set and its included Actions?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleting actions may affect other Find Sets that use them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Find Actions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Find Actions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Running %1 with %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Missing Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (skipped: %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Formatting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whole Words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignore Case</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Replace and More Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide Replace and More Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From the Beginning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignore Diacritics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace &amp; Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to load Find Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to save Find Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>untitled Find Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Main Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Footnotes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-titles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Headers &amp; Footers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Citations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hyperlinks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text Boxes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Everywhere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load Find Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Find Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Find Action As...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recent Searches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Recent Searches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Set:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Set Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Find Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Find Set and Actions...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate Find Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Find Set to file...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Find Set from file...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Changes to &quot;%1&quot;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;ve made changes to the selected Find Action, would you like to save it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Find Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate Find Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Revert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open in Document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Multiple Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Action Not Found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Action Selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete these Find Actions?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete this Find Set?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Set empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There are no valid Find Actions contained in the selected Find Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Find Set could not be exported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Find Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Packed Find Sets (*.pfs)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Find Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Find Set could not be stored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Found</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kavrit::IndexTr</name>
    <message>
        <source>Bibliography</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Live Bibliography</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Citation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temporary Citation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Final Citation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leave out of the final text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not enclose in brackets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Never as superscript</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temporary citation:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Final citation:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel Verification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Citation Verified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify Citation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;cope:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cou&amp;nt:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prefi&amp;x:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;uffix:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Index Mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>#</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference Body</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Super Record Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort as:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exclude from index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marker:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tags:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alias of:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>References:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a Reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add direct reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add generic reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>use record name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use record name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use custom sort string:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The index is sorted by this text instead of the record&apos;s name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Locator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Locator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Locator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add New Index Record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Index Mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>untitled record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>untitled index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One Paragraph</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Paragraphs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2, %3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Indexes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Filter Results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Records in Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;No Index&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Record Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add child record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add sibling record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manage Manually Entered Locators</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Index Mark for record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Index Marks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Index Attributes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Style...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Style:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Index Style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorting &amp; Grouping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>See &amp; See Also</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Locators</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorting:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Heading on a separate line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group heading:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Index heading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indented</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run-in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run in the first sub-record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indent major records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last level indent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From level:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Separator:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Without locators:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prefix:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indent:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run-over:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capitalize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Same name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;See&quot; prefix:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;See also&quot; prefix:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From a main record:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From a sub-record:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To a main record:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To a sub-record:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display separately</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Join marks to ranges</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Range separator:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ranges:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suffix:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Numbers Group Heading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Symbols Group Heading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Numbers &amp; Symbols Group Heading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Index Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Index...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Index Attributes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Index for &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Index:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add and Mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Formatting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignore Case</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whole Words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignore Diacritics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark &amp;All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark &amp;&amp; Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scope:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;nothing selected&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New &amp;Record...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Italic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bold Italic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Underline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bold Underline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Italic Underline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bold Italic Underline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Superscript</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subscript</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Small Caps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bibliography and Citation Style Mapping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Citations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paragraph style:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Character style:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Map the character styles of citations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Character style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Variation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>After mapping:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Before mapping:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t map</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use Surrounding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert an element of the format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Group records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Element</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Insert</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kavrit::ListsTr</name>
    <message>
        <source>Marker Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;any or no marker&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tag Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;any or no tag&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marker Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marker Colour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importance:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default Tags</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom Tags</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kavrit::PageSetupTr</name>
    <message>
        <source>Background Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opacity:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a Background Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Images (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Release to add a background image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click to add a background image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” holds no picture that can be shown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Colour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>untitled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hyperlink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link to:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Address:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A&amp;nchor:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Subject:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Display text:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show as &amp;link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link to file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Table rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Table columns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paragraphs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sections</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tab delimited items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comma delimited items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ascending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Descending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Order:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alphabetical</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Numerical</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Method:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort secondary items beginning with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>#</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignore leading words:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Also ignore text enclosed in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove after sorting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Pane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide Pane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert element</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Mention</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total number of pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Table...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Element</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Footer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click to create header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click to create footer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Even Pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odd Pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Hyperlink...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line Numbering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start at:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always number the first line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always number the last line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Count only numbered lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignore empty lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Increment:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notation:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Counter:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Count:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show every:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alignment:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Separator:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Separator gap:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Numbers:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Margins and Orientation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orientation:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Facing pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inside:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outside:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page colour:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Editing: First Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Editing: Odd Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Editing: All Pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Editing: Even Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;no image selected&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The inside and outside margins leave no room for text: together they may be at most %1 on a page %2 wide.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The left and right margins leave no room for text: together they may be at most %1 on a page %2 wide.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The top and bottom margins leave no room for text: together they may be at most %1 on a page %2 high.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kavrit::PalettesTr</name>
    <message>
        <source>&lt;any font&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;any face&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;any size&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2pt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Character Attributes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear all features</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discretionary ligatures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fractions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordinal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Small Capitals</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Small Capitals From Capitals</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Titling alternates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stylistic alternates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Justification alternates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contextual alternates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Historical forms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Historical ligatures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Superscript/Superior</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subscript/Inferior</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Numerator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Denominator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tabular lining</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proportional lining</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proportional old style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tabular old style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stroke</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 pt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Features</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Any</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Direction:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Baseline:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tracking:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ligatures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kashida</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OpenType:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Script:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outline:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attributes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Different first page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Different odd and even pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart numbering at</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Margins and Orientation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page numbers:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starts on:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Same style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Direction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Center</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Justify</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alignment:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First line:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tab:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line spacing:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Above:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At the top of a column</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Below:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compression:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Character style:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next style:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep lines together</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First and last</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First, last:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep with next:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hyphenate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom minimums</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Word, before, after:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zone, limit:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paragraph</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paragraph direction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Characters:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Words:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lines:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paragraphs:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tables:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Images:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Citations:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hyperlinks:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Autotitles:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Align %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, above %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, below %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paragraph Attributes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One Column</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%ld Columns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Section Attributes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Character: %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Char: %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paragraph: %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Par: %@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Palette</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Palette</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Icon and Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Icon Only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text Only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use Small Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Split Horizontally</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Split Vertically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Merge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Equalize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Row</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Column</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Row</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Column</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Padding:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Palettes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kavrit::ServicesTr</name>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;any language&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom OT &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kavrit::ShellTr</name>
    <message>
        <source>Kavrit on the Web</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to connect (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Author</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Variable #%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>englishUS_id</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The template %1 cannot be found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not open template.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not import plain text file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not import RTF file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Word Document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not import Word Document.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import OPML</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OPML (*.opml)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not import OPML file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t Check Spelling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Spelling per Word</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Spelling per Paragraph</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Kavrit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Privacy...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kavrit Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Training</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (Build %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kavrit will not check for updates automatically. You can set it to check for updates automatically in the Preferences.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kavrit will check for updates every day. You can change the settings for automatic check for updates in the Preferences.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kavrit will check for updates once a week. You can change the settings for automatic check for updates in the Preferences.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kavrit will check for updates once a month. You can change the settings for automatic check for updates in the Preferences.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for Updates failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for updates failed because a server connection couldn&apos;t be established. Please try again later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your version of Kavrit is up to date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No older Kavrit installation was found, so there is nothing to migrate.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Migrate Older Installation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for Updates...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feedback and Support...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Migrate Older Installation...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kavrit %1 is available!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;re currently using Kavrit %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Release notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kavrit %1 cannot run on this system</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your computer runs %1. Kavrit %2 is compatible with %3 or later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update download failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update download failed because of the following error: %1. Please try again later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update downloaded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready to Install Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kavrit will now replace itself and then will restart itself.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t show this again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use typographer&apos;s quotes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quotes:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Primary opening:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Primary closing:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alternative opening:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alternative closing:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decimal tab character:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Highlight characters drawn from substitute fonts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outline font size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit the outline with the text&apos;s own fonts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Truncate outline lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Story point font size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Words hyphenated your way (a &quot;-&quot; at each break):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dictionaries:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh Documents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Never</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every Day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every Week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Count blanks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Count breaks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Count punctuation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Character style variations:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limit the size of story element images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page#</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Author colour:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comments:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the author&apos;s name in comment bubbles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the date in comment bubbles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default zoom:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Markers:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset Markers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open &amp; Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Document setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typography</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hyphenation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tags &amp; Markers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scroll the view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move the insertion point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Up and Page Down:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limit previews to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previews:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear undo when saving</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep undo steps:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When a document&apos;s styles differ from the style set:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep the document&apos;s styles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use the style set&apos;s styles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Autosave:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save in place</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save every</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The new autosave setting takes effect the next time Kavrit starts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back up open documents every</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Backup Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default template:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import template:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save documents as packages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignore language settings in imported documents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Document variables:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Author name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Synchronise language and keyboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OpenType language:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spelling dictionary:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyboard:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>untitled language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send anonymous usage information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The privacy statement on the Web</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paragraph sign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Section sign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copyright sign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Registered Trademark sign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trade Mark sign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bullet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ellipsis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Per mille sign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inverted exclamation mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inverted question mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Degree sign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ohm sign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angstrom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quotation Marks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Paired Quotation marks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Paired Quotation marks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left double quotation mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right double quotation mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left single quotation mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right single quotation mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double low quotation mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double high quotation mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Single low quotation mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Single high quotation mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chevrons (Left Guillemet)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right Guillemet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left single Guillemet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right single Guillemet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A with Grave</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A with Acute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A with Circumflex</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A with Tilde</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A with Diaeresis (umlaut)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A with Ring (Angstrom)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AE Ligature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ae ligature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C with Cedilla</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>c with Cedilla</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E with Grave</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E with Acute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E with Circumflex</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E with Diaeresis (umlaut)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I with Grave</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I with Acute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I with Circumflex</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I with Diaeresis (umlaut)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N with Tilde</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O with Grave</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O with Acute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O with Circumflex</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O with Tilde</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O with Diaeresis (umlaut)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O with Stroke</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>U with Grave</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>U with Acute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y with Acute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eszett</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hyphens and Dashes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soft Hyphen (Control+hyphen)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hyphen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Non breaking Hyphen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Figure dash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>en dash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>em dash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontal bar (Quotation dash)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angled dash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mathematical</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Multiplication</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not equal to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alpha</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not sign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One Quarter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One Half</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Three Quarters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plus-Minus sign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minus-or-plus sign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Squared</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cubed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Currency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Currency sign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Euro sign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cent sign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yen sign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Israeli Sheqel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hebrew long dash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hebrew high dash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hebrew regular dash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hebrew very long dash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Breaks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spaces</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No-Break space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fixed width No-Break space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Narrow No-Break space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zero width No-Break space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Em space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>En space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thin space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hair space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zero width space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Direction Breaking Space (Control+Space)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zero Width Joiner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zero width Non-Joiner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page style break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Column break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Section break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Return</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feedback and Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subject:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reproduction steps:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expected result:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actual result:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending Data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t send data (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 seconds remaining</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>one minute remaining</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 minutes remaining</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>one hour and %1 minutes remaining </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 hours and %2 minutes remaining </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 MB (%3 KB/sec)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t clear the temporary folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t init download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t write the downloaded file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server answered %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update&apos;s signature couldn&apos;t be downloaded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update could not be verified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t unarchive the downloaded file (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for server response (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading update from &quot;%1&quot;, %2 - %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>time remaining unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expanding archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kavrit was installed by the system&apos;s package manager and is not replaced. The verified update archive is at %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Recent Documents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welcome to Kavrit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Another Document...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indent Level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outdent Level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue Same Level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Indent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spelling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Special Characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Variables</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Document Variables</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F&amp;ormat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Review</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New from Template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Recent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as Template...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plain Text...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RTF...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Word Document...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OPML...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Number of Pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Zoom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Styles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update was refused: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Bibliography</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tags:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No&amp;tes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Markers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Palettes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xport</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Units:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for up&amp;dates:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Document &amp;background:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Full screen background:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Hyperlinks:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Reference manager:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default reference f&amp;ormat:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kavrit::StoryTr</name>
    <message>
        <source>Create &lt;token&gt;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Points</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Story</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Characters:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Locations:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Locations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importance:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tags:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marker:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle expanding story point inline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Story Point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle showing details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Filter Results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Story Points in Document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Story Point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Story Point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Story Point Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Story Point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Structure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter by Tags</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter by Markers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Outline Element</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle Combined/Separate view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle showing Remarks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Increase Level %1%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decrease Level %1%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Autotitles or Bookmarks in document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Increase Level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decrease Level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Tag Levels Separately</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Remarks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add New Character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Characters in Story</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>untitled character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Character Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add New Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Locations in Story</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>untitled location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Location Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note Streams</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Note Stream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Note Stream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>May be separated from its reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Placement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Numbering:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start at:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>May split:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Separator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weight:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Width (%):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colour:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Space above:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Space below:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;surrounding style&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Superscript</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference symbol</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attributes:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note symbol</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paragraphs:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark notes on screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark notes in print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Height limit (%):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>untitled stream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This shortcut is already used for &quot;%1&quot;. Would you like to remove the shortcut from &quot;%1&quot; and use it for this Note Stream?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcut already used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use for this one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 copy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kavrit::StyleUITr</name>
    <message>
        <source>%1+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save changes to style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create new list style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete list style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit list style...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Style Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How should the document&apos;s styles be matched with the new style set?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use the style of the same name and identifier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use the style of the same name and identifier; keep a copy where the attributes differ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use the style of the same name and equal attributes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save changes to character style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create new character style...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save changes to paragraph style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create new paragraph style...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save changes to page style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create new page style...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save changes to Style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save changes to section style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create new section style...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save changes to &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit &quot;%1&quot;...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Footnote</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Locked style set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current style set is locked. You cannot modify it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This style belongs to a locked style set. It cannot be modified.
To make changes to this style unlock the style set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot;: another style set of this name is stored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot;: a file of this name that cannot be read is in the way</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot;: the file of the removed style set could not be deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some style sets could not be saved. Their files were left as they were.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Style sets not saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Style Sets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Character Style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paragraph Style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Section Style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Variation:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The quick brown fox jumps over the lazy dog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Character style: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A font of this style is not installed; another font stands in for it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset Variation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset All Variations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paragraph style: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Columns:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Order:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Balance columns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Space above:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gutter:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gutter line:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top, bottom gap:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background colour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line numbers:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Attributes...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Section style: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete the style &quot;%1&quot; from the Style set &quot;%2&quot;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You will not be able to undo this operation. Removing styles from a style set may affect other documents using this style set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paragraph</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attributes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Styles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level two</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level three</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level four</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level five</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level six</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level seven</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level eight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level nine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Margin:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indent:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Symbol:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Numbering:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start at:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decrease</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Increase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List style: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Direction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Direction of the samples</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Replicate to all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Symbol attributes:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page style: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odd/Even</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Different &amp;first page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Different &amp;odd and even pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Facing &amp;pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Direction of the spread</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page numbers:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orientation:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right to left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left to right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Section</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Duplicate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dele&amp;te</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make &amp;Global</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Locked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard the changes to the style sets?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A style set must have at least one style in every category.
This style set will not be displayed in the Style set menu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This style set is locked, you cannot modify a locked set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>untitled style set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another style set is named &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Index style: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Direction of the previews</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Index display attributes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorting, grouping, layout, references and locators</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note style: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>May be separated from its reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;surrounding style&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Superscript</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Placement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>May split:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Separator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weight:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Width (%):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colour:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Space below:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference symbol</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attributes:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note symbol</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Characters:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paragraphs:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;haracter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Paragraph</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&amp;ist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Se&amp;ction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pag&amp;e</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N&amp;ote</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inde&amp;x</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Alt+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ne&amp;w Style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D&amp;uplicate Style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit St&amp;yle...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Would you like to save changes to the style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your changes will be lost if you don&apos;t save them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>untitled style</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kavrit::StylesTr</name>
    <message>
        <source>Default Paragraph Style</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kavrit::ViewsTr</name>
    <message>
        <source>#</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The quick brown fox jumps over the lazy dog.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove All Tab Stops</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Tab Stops...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kavrit::WindowTr</name>
    <message>
        <source>Target ID already Used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The target ID &quot;%1&quot; is already used, reverted to previous target ID.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target ID:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target ID already used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tags:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Plain Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Character Attributes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Paragraph Attributes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy List Attributes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste Plain Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste Character Attributes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste Paragraph Attributes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste List Attributes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Special</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste Special</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert table...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert image...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert hyperlink...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paragraph</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be written: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>untitled.txt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>untitled.rtf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>untitled.doc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>untitled.opml</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>untitled.pdf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 files (*.%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RTF Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Word format export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OPML export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open this link?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The link &quot;%1&quot; does not lead to a web page or a mail address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kavrit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print markers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The printer could not be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printing page %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page %1 could not be begun.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page %1 could not be ended.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The print job failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printing error: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace Styles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left to Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right to Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nothing selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 items selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Document Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Binding:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen background color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Variable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keywords:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Category:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comments:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>untitled template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not save document as template.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alignment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Direction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paragraph Direction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tab Well</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Style Well</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find and Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Palettes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle Palettes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show/Hide palettes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spelling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check spelling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert an image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text Box</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Text Box</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert a text box</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hyperlink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Hyperlink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert a Hyperlink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert a table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Auto-title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert a heading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Footnote</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Footnote</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert a footnote</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Bookmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert a bookmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert date stamp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Cross-Reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert a cross-reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert a break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Track Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Separator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flexible Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plain Text...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RTF...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Word Format...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OPML...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repeat last Sort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort Ascending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort Descending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Advanced Sort...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encoding:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace with question mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace with bullet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace with space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leave out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Missing characters:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Include URL with hyperlinks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export markings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export languages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> dpi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image resolution:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export outline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Include bookmarks in outline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Separate tag streams</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export markers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export comments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opacity:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Corner radius:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adjust line to fit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertical position:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Placement:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Floating</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Both</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bigger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip centre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extra space:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fitting:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Constrain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scale:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image causes wrap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Locked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unlocked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Plain Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import RTF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Never show font matching panel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show font matching panel for unmatched fonts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always show font matching panel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fonts:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Long date (%@)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Short date (%@)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time (%@)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Document creation date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Document opening date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current date as plain text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rows:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Columns:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Direction:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to save the changes you made in the document “%1”?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your changes will be lost if you don&apos;t save them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Don&apos;t Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show/Hide Side Pane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Document Zoom and Spread mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(multiple styles)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untitled.%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not open template.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Populate Ruler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tab type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First tab at:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Distance between tabs:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indent of the second stop:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alignment character:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leader:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove existing tabs of this type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Today</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Opened: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom Templates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No description for this template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as Template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use as default template for new documents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Elsewhere...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Images (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Templates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Category...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name New Templates Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t override default template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You cannot save over the default template without making the new template the default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists. Do you want to replace it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A file with that name already exists. Replacing it will overwrite its current contents.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Templates (*.%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text box causes wrap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Padding:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invisible Floating Elements Detected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The document contains floating elements (images or text boxes) positioned beyond the last page of page ranges. These elements cannot be displayed. Click &quot;Adjust Location&quot; to position these floating elements where they can be displayed. Click &quot;Delete Elements&quot; to delete them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adjust Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Elements</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t create Table of Contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There are no Auto-titles in this document checked to include in the TOC. A Table of Contents will not be created.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete comments in selection?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clicking &quot;Delete Comments&quot; will delete all the comments in the selection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Comments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete all Comments?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click Delete All Comments to delete all the comments from the document &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete All Comments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter your text here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.gif *.tif *.tiff *.bmp *.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume Tracking Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause Tracking Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All changes must be accepted or rejected to turn off Track Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click Accept All Changes to keep the current version of the document. Click Reject All Changes to reject all tracked changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accept All Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reject All Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record Already Exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An index record by the name &quot;%1&quot; already exists, are you sure you want to create a new record with the same name?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Style collection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace styles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Activate Track Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deactivate Track Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Comments in Selection...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete all Comments...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn Off Track Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page: %1+ %2 (%3 of %4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page: %1 %2 (%3 of %4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The document could not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The document could not be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kavrit documents (*.kavrit)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Old format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;ve opened a document using the old Kavrit format. What would you like to do?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open as a Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace Existing File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forward Compatibility</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This document was created by a newer version of Kavrit. Some of the formatting and information in it will be discarded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t convert file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; already exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not read old file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not parse old file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to zip package: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not save new file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not delete original file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undefined error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Missing text model dictionary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RTF Parse error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to convert MSWord binary format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converted file is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>iCloud does not appear to be configured.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bad zip file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to open default template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to zip document package</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untitled %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RTF Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The document “%1” could not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1

Save it in another place, or close it and lose your changes?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was changed by another program since it was opened or saved; it is not written over.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The document “%1” is open in another Kavrit window.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kavrit (process %1) has it open. If both save, each is asked before it writes over what the other saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Anyway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Document Already Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The document “%1” was changed by another program since you opened or saved it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Anyway replaces what is on disk with your version; Revert reads the document as it is on disk, and your changes are lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Anyway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Revert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Document Changed on Disk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is not a document Kavrit can read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The document “%1” could not be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scanning document...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tags</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marker:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit title flows...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit note attributes...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find previous marked text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find next marked text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kavrit documents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kavrit templates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RTF documents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Word documents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OPML outlines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTML pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All readable files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All files</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
