// Tag definitions and their storage.

#include "app/lists/TQTagInfo.h"

#include "app/lists/TQTagManager.h"

#include "app/controls/TQImageAdditions.h"

#include "base/Log.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/ReadLimits.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QUuid>

namespace kavrit {

namespace {

// Holds tag definitions in memory and mirrors each user definition to its own folder of two files.
// The setters change only the fields and raise a dirty flag; saveTag then writes the flagged
// parts, clears the flags and emits one signal. A stored value is read as soon as the object is
// made, a picture only when tagImage first asks for it. Paths are always rebuilt from the tags
// folder, the identification and the extension, and valid_, once cleared, makes the methods return
// early.
const QString kTagFolderExtension = QStringLiteral("tag");
const QString kValueFile = QStringLiteral("tag.txt");
const QString kImageFile = QStringLiteral("image.png");

bool writeAtomically(const QString& path, const QByteArray& bytes) {
    return AtomicFileWriter::writeWhole(path, bytes, nullptr);
}

}  // namespace

// Made on the first call and never destroyed, so definitions and followers that outlive main can
// still reach it.
TQTagInfoChanges& TQTagInfoChanges::shared() {
    static auto* shared = new TQTagInfoChanges;
    return *shared;
}

std::shared_ptr<TQTagInfo> TQTagInfo::builtIn(const QString& value) {
    std::shared_ptr<TQTagInfo> info(new TQTagInfo);
    info->identification_ = value;
    info->value_ = value;
    info->builtIn_ = true;
    return info;
}

std::shared_ptr<TQTagInfo> TQTagInfo::newUserDefinition(const QString& tagsFolder) {
    std::shared_ptr<TQTagInfo> info(new TQTagInfo);
    info->identification_ = QStringLiteral("TI-%1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toLower());
    info->tagsFolder_ = tagsFolder;
    // Both flags start raised so that the first saveTag writes the value file even for an empty
    // value and emits the modified signal.
    info->dirtyValue_ = info->dirtyImage_ = true;
    return info;
}

std::shared_ptr<TQTagInfo> TQTagInfo::stored(const QString& definitionFolder) {
    std::shared_ptr<TQTagInfo> info(new TQTagInfo);
    const QFileInfo folder(definitionFolder);
    // Only the last suffix is cut: "TI-a.b.tag" gives "TI-a.b", and appending ".tag" again leads
    // back to the same folder.
    info->identification_ = folder.completeBaseName();
    info->tagsFolder_ = folder.absolutePath();
    info->loadTagValue();
    return info;
}

void TQTagInfo::setTagValue(const QString& value) {
    if (!valid_ || builtIn_ || value == value_) return;
    value_ = value;
    dirtyValue_ = true;
}

// Asking for this path creates the folder as a side effect. Methods that only read or delete
// therefore put the path together themselves. A failed mkdir is logged and the path is still
// returned, so the write that follows fails too.
QString TQTagInfo::storagePath() const {
    if (!valid_ || builtIn_ || tagsFolder_.isEmpty()) return {};
    const QString path = tagsFolder_ + QLatin1Char('/') + identification_ + QLatin1Char('.') + kTagFolderExtension;
    if (!QFileInfo::exists(path) && !QDir().mkdir(path))
        TQLog_imp(1, QStringLiteral("cannot make the tag folder %1"), path);
    return path;
}

QString TQTagInfo::tagValueStoragePath() const {
    const QString folder = storagePath();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + kValueFile;
}

QString TQTagInfo::imageStoragePath() const {
    const QString folder = storagePath();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + kImageFile;
}

void TQTagInfo::saveTag() {
    if (!valid_) return;
    if (builtIn_) TQRaise(kInternalInconsistencyException, QStringLiteral("Trying to save built in extension"));
    // Taken before the flags are cleared below, since the signal at the end depends on it.
    const bool changed = dirtyValue_ || dirtyImage_;
    if (dirtyImage_) {
        // The picture is null here only for a new definition that was never given one; then no
        // image file is written.
        if (!cachedImage_.isNull()) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            // The PNG is encoded in memory first, so a failed encoding leaves the stored file
            // untouched.
            if (!cachedImage_.save(&buffer, "PNG") || !writeAtomically(imageStoragePath(), png))
                TQLog_imp(1, QStringLiteral("%1 failed to write the image for tag (%2, %3)"),
                          QStringLiteral("TQTagInfo::saveTag"), value_, identification_);
        }
        dirtyImage_ = false;
    }
    if (dirtyValue_) {
        if (!writeAtomically(tagValueStoragePath(), value_.toUtf8()))
            TQLog_imp(1, QStringLiteral("%1 failed to write the value for tag (%2, %3)"),
                      QStringLiteral("TQTagInfo::saveTag"), value_, identification_);
        dirtyValue_ = false;
    }
    // Sent after the flags are cleared: a receiver that saves again at once finds nothing to write
    // and causes no second signal.
    if (changed) emit TQTagInfoChanges::shared().tagInfoModified(this);
}

void TQTagInfo::deleteTag() {
    if (!valid_) return;
    if (builtIn_) TQRaise(kInternalInconsistencyException, QStringLiteral("Trying to delete built in extension"));
    const QString path = tagsFolder_ + QLatin1Char('/') + identification_ + QLatin1Char('.') + kTagFolderExtension;
    const QFileInfo folder(path);
    // The identification must be a single path component, and the folder's parent must resolve to
    // the tags folder itself. An identification such as "a/b" fails the test, and nothing on disk
    // is removed.
    const bool insideTags =
        !identification_.isEmpty() && !identification_.contains(QLatin1Char('/')) &&
        identification_ != QLatin1String("..") && identification_ != QLatin1String(".") &&
        QFileInfo(folder.absolutePath()).canonicalFilePath() == QFileInfo(tagsFolder_).canonicalFilePath();
    if (insideTags) {
        // The link test comes first because isDir also answers true for a link to a folder.
        if (folder.isSymLink())
            QFile::remove(path);
        else if (folder.isDir())
            QDir(path).removeRecursively();
    }
    // Invalidated before the signal, so receivers already get an empty value and no picture, while
    // the identification can still be read.
    invalidate();
    emit TQTagInfoChanges::shared().tagInfoDeleted(this);
}

void TQTagInfo::loadTagValue() {
    if (!valid_ || builtIn_) return;
    // A pipe or device in the value file's place is refused at once, never waited on.
    const std::optional<QByteArray> data =
        FileWrapper::contentsOfRegularFile(tagsFolder_ + QLatin1Char('/') + identification_ + QLatin1Char('.') +
                                               kTagFolderExtension + QLatin1Char('/') + kValueFile,
                                           kMaxReadFileSize, nullptr);
    // A value file that can't be read counts as an empty value.
    value_ = data ? QString::fromUtf8(*data) : QString();
    dirtyValue_ = false;
}

void TQTagInfo::invalidate() {
    valid_ = false;
    cachedImage_ = QImage();
}

QImage TQTagInfo::tagImage() const {
    if (!valid_) return {};
    if (!cachedImage_.isNull()) return cachedImage_;
    QImage image;
    if (builtIn_) {
        image = TQTagManager::builtInTagImageForTagValue(value_);
    } else {
        const QString path = tagsFolder_ + QLatin1Char('/') + identification_ + QLatin1Char('.') + kTagFolderExtension +
                             QLatin1Char('/') + kImageFile;
        if (QFileInfo::exists(path)) image.load(path, "PNG");
    }
    if (!image.isNull()) image.setDevicePixelRatio(2);
    // A null result looks the same as nothing cached, so a missing picture is searched for again
    // on each call.
    cachedImage_ = image;
    return cachedImage_;
}

void TQTagInfo::setTagImage(const QImage& image) {
    if (!valid_ || builtIn_) return;
    cachedImage_ = cropAndResizeImage(image);
    dirtyImage_ = true;
}

// For a user definition this asks the disk, not the cache: a picture set but not yet saved doesn't
// count, and the file isn't decoded.
bool TQTagInfo::hasValidImage() const {
    if (!valid_) return false;
    if (builtIn_) return true;
    return QFileInfo::exists(tagsFolder_ + QLatin1Char('/') + identification_ + QLatin1Char('.') + kTagFolderExtension +
                             QLatin1Char('/') + kImageFile);
}

QImage TQTagInfo::cropAndResizeImage(const QImage& image) {
    QImage square(kImagePixels, kImagePixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is cleared before anything is drawn. A null
    // input returns this empty square, not a null image.
    square.fill(Qt::transparent);
    if (image.isNull()) return square;
    const Rect frame = MakeRect(0, 0, kImagePixels, kImagePixels);
    // An 80 by 40 picture keeps its size, since its height already fills the square; the painter
    // clips the 40 extra pixels of width.
    const Rect fitted = TQFittedImageRect(MakeSize(image.width(), image.height()), frame, TQImageFitting::crop);
    QPainter painter(&square);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(fitted.minX(), fitted.minY(), fitted.width(), fitted.height()), image);
    return square;
}

}  // namespace kavrit
