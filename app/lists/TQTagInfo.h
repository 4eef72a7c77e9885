#pragma once
// A tag definition: a tag value with its picture. Built-in definitions come with the program
// (their pictures are the listed "TagIcons" files, `TQTagManager`) and are read-only; a user
// definition lives in the support folder's "Tags" as "<identification>.tag/" holding "tag.txt"
// (the value, UTF-8) and "image.png" (40 by 40 pixels, absent without a picture), both written
// atomically. A new user definition is "TI-<uuid>" with an empty value, saved whole the first time;
// later saves write only what changed, and a save with nothing changed writes and posts nothing.
// Deleting removes the definition's folder only inside "Tags"; a folder that is a link is unlinked,
// never followed. A deleted definition answers nothing and ignores changes. Saves and deletes are
// told by the signals of TQTagInfoChanges::shared(), with the definition. Main thread only.

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

namespace kavrit {

class TQTagInfo;

// Tells the followers of every tag definition, those made later included, of its saves and deletes.
class TQTagInfoChanges final : public QObject {
    Q_OBJECT

public:
    static TQTagInfoChanges& shared();

signals:
    // A save that changed something.
    void tagInfoModified(const TQTagInfo* info);
    void tagInfoDeleted(const TQTagInfo* info);
};

class TQTagInfo {
public:
    static constexpr int kImagePixels = 40;

    // A built-in definition; its value is its identification.
    static std::shared_ptr<TQTagInfo> builtIn(const QString& value);
    // A new user definition in the tags folder, not saved yet.
    static std::shared_ptr<TQTagInfo> newUserDefinition(const QString& tagsFolder);
    // The user definition stored in the folder (a "<identification>.tag" in the tags folder).
    static std::shared_ptr<TQTagInfo> stored(const QString& definitionFolder);

    const QString& identification() const { return identification_; }
    bool isBuiltIn() const { return builtIn_; }
    bool isValid() const { return valid_; }
    // Empty when not valid.
    QString tagValue() const { return valid_ ? value_ : QString(); }
    // Changes only a valid user definition, and marks it changed only when it differs.
    void setTagValue(const QString& value);

    // The definition folder, made (without its parents) the first time; empty for a built-in or
    // deleted definition.
    QString storagePath() const;
    QString tagValueStoragePath() const;
    QString imageStoragePath() const;

    // Writes what changed; raises "Trying to save built in extension" for a built-in definition.
    void saveTag();
    // Raises "Trying to delete built in extension" for a built-in definition.
    void deleteTag();
    void loadTagValue();
    void invalidate();

    // The cached picture, or the stored one shown at half its pixel size (20 points for 40
    // pixels); null when there is none or the definition is not valid.
    QImage tagImage() const;
    // Crop-fitted into 40 by 40 and kept until saved.
    void setTagImage(const QImage& image);
    // True for built-in definitions; for user ones whether "image.png" exists.
    bool hasValidImage() const;
    // The image scaled to fill 40 by 40 pixels, what overflows cut away, on transparent.
    static QImage cropAndResizeImage(const QImage& image);

private:
    TQTagInfo() = default;

    QString identification_;
    QString tagsFolder_;
    QString value_;
    bool builtIn_ = false;
    bool valid_ = true;
    bool dirtyValue_ = false;
    bool dirtyImage_ = false;
    mutable QImage cachedImage_;
};

using TQTagInfoRef = std::shared_ptr<TQTagInfo>;

}  // namespace kavrit
