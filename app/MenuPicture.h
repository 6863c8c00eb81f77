// A small picture for a menu item, drawn at 1× and at 2×, read from its file
// only when it is first drawn: most of them are not drawn until a menu opens,
// and some never are.
#pragma once

#include <QIcon>
#include <QString>

// `baseName` names the resources ":/<baseName>.png" (1×) and
// ":/<baseName>@2x.png" (2×). Drawn at a scale above 1 the icon is the 2×
// drawing, reduced where the scale is below 2; at 1 and below the 1× one.
QIcon MenuPicture(const QString &baseName);
