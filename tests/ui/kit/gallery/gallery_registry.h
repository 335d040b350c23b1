// The kit gallery: each gallery_*.cpp adds named scenes; kit_gallery renders every scene
// in light, dark and right-to-left (Arabic) to <build>/gallery/<name>_<variant>.png so a
// reviewer can look at the elements without starting the application.
//
//   #include "tests/ui/kit/gallery/gallery_registry.h"
//   TV_GALLERY_SCENE(button, 520, 360)
//   {
//       auto* page = new GalleryPage;          // themed background, vertical layout
//       page->add(new AppButton(...));
//       return page;
//   }
//
// The builder runs after the theme and language of the variant are applied, so elements
// read tokens and texts as they would in the application. A size of 0 x 0 takes the
// widget's size hint. The builder returns a new, parentless widget; the runner owns it.
// A scene may set `settle` (milliseconds) when it needs entrance animations to finish
// before the grab; by default the runner waits long enough for the kit's own entrances.
#pragma once

#include "ui/theme/app_colors.h"

#include <QColor>
#include <QPainter>
#include <QSize>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <vector>

struct GalleryScene {
    QString name;
    QSize size;
    std::function<QWidget*()> build;
    int settle = -1;
};

class GalleryRegistry {
public:
    static std::vector<GalleryScene>& scenes()
    {
        static std::vector<GalleryScene> all;
        return all;
    }

    static bool add(GalleryScene scene)
    {
        scenes().push_back(std::move(scene));
        return true;
    }
};

// A plain page for scenes: the theme's background, padded, children stacked.
class GalleryPage : public QWidget {
public:
    explicit GalleryPage(QWidget* parent = nullptr) : QWidget(parent)
    {
        setAttribute(Qt::WA_StyledBackground, false);
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(24, 24, 24, 24);
        layout_->setSpacing(14);
    }

    // Adds a widget (or nested layout) to the stack; returns it for chaining.
    template <class W>
    W* add(W* w, int stretch = 0)
    {
        layout_->addWidget(w, stretch);
        return w;
    }
    void addLayout(QLayout* l) { layout_->addLayout(l); }
    void addStretch() { layout_->addStretch(1); }
    QVBoxLayout* stack() const { return layout_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppColors::page.color());
    }

private:
    QVBoxLayout* layout_ = nullptr;
};

#define TV_GALLERY_CAT2(a, b) a##b
#define TV_GALLERY_CAT(a, b) TV_GALLERY_CAT2(a, b)

// Defines a scene named `id` (used in the file names) with the given width and height.
#define TV_GALLERY_SCENE(id, w, h)                                                                                     \
    static QWidget* TV_GALLERY_CAT(tvGalleryBuild_, id)();                                                             \
    static const bool TV_GALLERY_CAT(tvGalleryReg_, id) =                                                              \
        GalleryRegistry::add(GalleryScene{QStringLiteral(#id), QSize(w, h), &TV_GALLERY_CAT(tvGalleryBuild_, id)});    \
    static QWidget* TV_GALLERY_CAT(tvGalleryBuild_, id)()
