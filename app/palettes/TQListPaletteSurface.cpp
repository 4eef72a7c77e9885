/*
 * Creates the list, its column and the button row in one call and returns raw pointers to them.
 * They all end up under the surface widget, so deleting that one widget ends the rest.
 */
#include "app/palettes/TQListPaletteSurface.h"

#include "app/palettes/TQTableView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kavrit {

TQListPaletteSurface TQMakeListPaletteSurface(TQTableViewDataSource& source, const TQListPaletteSurfaceParts& parts) {
    TQListPaletteSurface made;
    made.surface = new QWidget;
    made.surface->setObjectName(QStringLiteral("palette_surface"));
    made.column = new QVBoxLayout(made.surface);
    if (parts.above) parts.above(*made.surface, *made.column);
    made.list = new TQTableView(made.surface);
    made.list->setObjectName(QString::fromLatin1(parts.listObjectName));
    made.list->setDataSource(&source);
    made.list->setDrawsCheckmarks(true);
    made.list->setDrawsImages(true);
    made.list->awake();
    made.column->addWidget(made.list, 1);
    auto* row = new QHBoxLayout;
    const auto add = [&](const std::vector<TQListPaletteButton>& buttons, std::vector<QPushButton*>& into) {
        for (const TQListPaletteButton& button : buttons) {
            auto* pushButton = new QPushButton(button.title, made.surface);
            pushButton->setObjectName(QString::fromLatin1(button.objectName));
            // The surface is the connection's context, so a button's function is no longer called
            // once the surface is gone.
            QObject::connect(pushButton, &QAbstractButton::clicked, made.surface, button.clicked);
            row->addWidget(pushButton);
            into.push_back(pushButton);
        }
    };
    add(parts.leading, made.leading);
    row->addStretch();
    add(parts.trailing, made.trailing);
    // The row has no parent until the column takes it here; its buttons were given the surface as
    // their parent when they were made.
    made.column->addLayout(row);
    return made;
}

}  // namespace kavrit
