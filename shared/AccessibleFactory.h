// Installing an accessibility factory once, from the constructor of the first
// widget that needs it.
#pragma once

#include <QAccessible>

namespace AccessibleFactory {

// Installs `Factory` the first time it is called for it; later calls do
// nothing. Call it before the widget's accessible name or anything else about
// it changes: the toolkit settles on a widget's interface at the first change.
template <QAccessible::InterfaceFactory Factory> void InstallOnce()
{
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace AccessibleFactory
