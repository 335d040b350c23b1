// The photo field of the repair intake form: a row with a thumbnail (or an add-photo tile), the
// title and a hint. A tap anywhere picks a photo; with one chosen, a close button at the end
// clears it. The field keeps no choice of its own: the form holds the file and gives it back
// through `setFile`.
#pragma once

#include "ui/kit/buttons/pressable.h"

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class CoverImage;
class GlyphButton;
class IconTile;
class TextLine;

class RepairPhotoPicker : public Pressable {
    Q_OBJECT
public:
    static constexpr int kThumb = 56;

    explicit RepairPhotoPicker(std::optional<QString> file = std::nullopt, QWidget* parent = nullptr);

    void setFile(std::optional<QString> file);
    const std::optional<QString>& file() const { return file_; }

    // Runs the picker; a picked file goes to `changed`, a cancel changes nothing.
    QCoro::Task<> pick();

    CoverImage* thumbnail() const { return thumb_; }
    IconTile* placeholder() const { return placeholder_; }
    TextLine* hint() const { return hint_; }
    GlyphButton* clearButton() const { return clear_; }

Q_SIGNALS:
    // A newly picked file, or none when the user cleared the field.
    void changed(const std::optional<QString>& file);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void sync_();

    std::optional<QString> file_;
    CoverImage* thumb_;
    IconTile* placeholder_;
    TextLine* hint_;
    GlyphButton* clear_;
};
