#pragma once
// The classes of the content model that the typed-stream reader makes (legacy files), over those
// of the style model (TQStyleLegacyClasses): dates, tables (row groups, cells, grids and the cell
// alignment), image data and pictures, notes, note streams and their container, and the five
// autonumber classes of the oldest files, each of which answers the current object in its place
// (autotitle, flow, format, format element, setup). Each class's decoder is its `initWithCoder`,
// defined with the others in TQContentLegacyClasses.cpp; each reads the items of the version the
// stream records for its class name.
//
// Archived platform fonts ("NSFont") are read for their name and size only.
// Archived platform images ("NSImage" and its representations) are read only for the image
// bytes they hold: the data of a PDF, EPS or PICT representation, else bitmap or other image
// bytes, found among their objects; whatever else they hold is passed over. A platform image
// without such bytes gives the missing picture.
//
// The text model root ("TQTextModel") of single-file documents is read by its version
// (TQTextModel::initWithCoder).
//
// Texts of notes and cells are upgraded through the installed model-text coder
// (TQModelTextCoder::compatibilityProcessText) with their kind and class version.
// Citations ("TQExternalCitation") keep their old text as the temporary text, without final text
// or record; the upgrade of the text holding them gives them the look of their run.

#include "platform/archives/TQTypedStreamUnarchiver.h"

#include <QByteArray>
#include <QString>

namespace kavrit {

const TQTypedStreamClassRegistry& TQContentLegacyClasses();

// The image bytes of an archived platform image and their kind (a picture extension); both empty
// when it held none.
class TQLegacyPlatformImage final : public Object {
public:
    TQLegacyPlatformImage(QByteArray bytes, QString extension)
        : bytes_(std::move(bytes)), extension_(std::move(extension)) {}
    const QByteArray& bytes() const { return bytes_; }
    const QString& extension() const { return extension_; }
    bool isEmpty() const { return bytes_.isEmpty(); }
    QString className() const override { return QStringLiteral("TQLegacyPlatformImage"); }

private:
    QByteArray bytes_;
    QString extension_;
};

// An archived platform font, read for its PostScript name and size (the first name and the first
// number among its items); the old font key "Font" of the oldest texts holds one.
class TQLegacyPlatformFont final : public Object {
public:
    TQLegacyPlatformFont(QString postScriptName, double size)
        : postScriptName_(std::move(postScriptName)), size_(size) {}
    const QString& postScriptName() const { return postScriptName_; }
    double size() const { return size_; }
    QString className() const override { return QStringLiteral("TQLegacyPlatformFont"); }

private:
    QString postScriptName_;
    double size_;
};

// The picture kind of image bytes by their first bytes: "png", "jpeg", "tiff", "pdf", "eps", or
// empty when none is known.
QString TQImageExtensionForBytes(const QByteArray& bytes);

}  // namespace kavrit
