#include "tools/gallery/AccessibilityAudit.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QSet>
#include <QWidget>

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace Gallery {
namespace {

int faults = 0;

// The object's own class: many pieces are widgets without a meta-object of their own.
QString className(const QObject& object) {
    const char* mangled = typeid(object).name();
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                        std::free);
    return QString::fromLatin1(status == 0 && plain ? plain.get() : mangled);
}

QString describe(QAccessibleInterface* element) {
    if (QObject* object = element->object()) {
        const QString name = object->objectName();
        return className(*object) + (name.isEmpty() ? QString() : QStringLiteral("#") + name);
    }
    return QStringLiteral("(child %1)").arg(element->role());
}

// A role that tells nothing: the generic one of a plain widget, or none.
bool saysNothing(QAccessible::Role role) { return role == QAccessible::NoRole || role == QAccessible::Client; }

bool unnamedLeaf(QAccessibleInterface* element) {
    return element->childCount() == 0 && saysNothing(element->role()) &&
           element->text(QAccessible::Name).trimmed().isEmpty() &&
           element->text(QAccessible::Description).trimmed().isEmpty();
}

void walk(QAccessibleInterface* element, const QString& path, int depth, QStringList& found, QSet<QObject*>& seen) {
    if (element == nullptr || !element->isValid() || depth > 64)
        return;
    if (element->state().invisible)
        return;
    const QString here = path.isEmpty() ? describe(element) : path + QStringLiteral(" > ") + describe(element);
    if (QObject* object = element->object())
        seen.insert(object);
    // A container that groups named children is no element of its own; a leaf is.
    if (unnamedLeaf(element))
        found.append(here);
    for (int i = 0; i < element->childCount(); ++i)
        walk(element->child(i), here, depth + 1, found, seen);
}

QString widgetPath(QWidget* widget, QWidget* root) {
    QStringList names;
    for (QWidget* w = widget; w != nullptr; w = w == root ? nullptr : w->parentWidget()) {
        if (QAccessibleInterface* element = QAccessible::queryAccessibleInterface(w))
            names.prepend(describe(element));
    }
    return names.join(QStringLiteral(" > "));
}

// Parts of Qt's own widgets that the widget speaks for (a spin box's line edit).
bool qtInnerPart(const QWidget* widget) {
    const QString name = widget->objectName();
    return name == u"qt_spinbox_lineedit" || name == u"qt_rubberband" || name == u"qt_qmainwindow_extended_splitter";
}

bool hasShownChildWidget(const QWidget* widget) {
    for (const QObject* child : widget->children()) {
        const auto* w = qobject_cast<const QWidget*>(child);
        if (w != nullptr && !w->isWindow() && w->isVisible())
            return true;
    }
    return false;
}

}  // namespace

QStringList unnamedElements(QWidget* root) {
    QStringList found;
    QSet<QObject*> seen;
    walk(QAccessible::queryAccessibleInterface(root), QString(), 0, found, seen);
    // Inside an element that speaks for its children a screen reader still meets each
    // child widget by pointing at it: those are audited one by one.
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (seen.contains(widget) || widget->isWindow() || !widget->isVisibleTo(root) || hasShownChildWidget(widget) ||
            qtInnerPart(widget))
            continue;
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(widget);
        if (element == nullptr || element->state().invisible)
            continue;
        if (unnamedLeaf(element))
            found.append(widgetPath(widget, root));
    }
    return found;
}

void auditAccessibility(QWidget* root, const QString& name) {
    const QStringList found = unnamedElements(root);
    for (const QString& element : found)
        std::printf("UNNAMED %s: %s\n", qPrintable(name), qPrintable(element));
    faults += static_cast<int>(found.size());
}

int accessibilityFaults() { return faults; }

}  // namespace Gallery
