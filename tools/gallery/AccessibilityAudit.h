#pragma once

// What a screen reader meets in each rendered sheet: every element it can reach must say
// what it is, by a name or by a role. A decoration that says neither is reported, with
// the path to it, and fails the gallery.

#include <QString>
#include <QStringList>

class QWidget;

namespace Gallery {

// The elements of `root`'s accessibility tree that have neither a name nor a role of
// their own and are not hidden, each as the path of class names that leads to it.
QStringList unnamedElements(QWidget* root);

// Audits the shown `root` of the sheet `name`, prints what it finds and remembers it.
void auditAccessibility(QWidget* root, const QString& name);

// The number of elements all audits found so far.
int accessibilityFaults();

}  // namespace Gallery
