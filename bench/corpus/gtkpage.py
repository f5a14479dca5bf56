#!/usr/bin/python3
# gtkpage.py SPEC.json OUT.png
#
# Draws one of the wide set's screen models as a GTK3 window and saves what the window
# shows. The spec is the one corpus-widgets reads.

import json
import sys

import gi

gi.require_version('Gtk', '3.0')
gi.require_version('Gdk', '3.0')
from gi.repository import Gdk, GLib, Gtk  # noqa: E402


def text_view(spec):
    view = Gtk.TextView(editable=False, cursor_visible=False, monospace=True)
    view.set_left_margin(8)
    view.set_top_margin(6)
    view.set_right_margin(16)
    view.set_bottom_margin(6)
    buffer = view.get_buffer()
    colours = spec['colours']
    for i, line in enumerate(spec['model']['lines']):
        role = line.get('role', 'plain')
        tag = buffer.get_tag_table().lookup(role) or buffer.create_tag(role, foreground=colours.get(role, colours['plain']))
        buffer.insert_with_tags(buffer.get_end_iter(), ('\n' if i else '') + line['text'], tag)
    return view


def list_view(model):
    header = model['header']
    store = Gtk.ListStore(*([str] * len(header)))
    for row in model['rows']:
        store.append(row)
    view = Gtk.TreeView(model=store)
    for i, title in enumerate(header):
        view.append_column(Gtk.TreeViewColumn(title, Gtk.CellRendererText(), text=i))
    return view


def widget_box(model):
    box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=8)
    box.set_border_width(16)
    if model.get('title'):
        title = Gtk.Label(xalign=0)
        title.set_markup('<b>%s</b>' % GLib.markup_escape_text(model['title']))
        box.pack_start(title, False, False, 0)
    for line in model.get('text', []):
        box.pack_start(Gtk.Label(label=line, xalign=0), False, False, 0)
    for item in model.get('items', []):
        box.pack_start(Gtk.Label(label='•  ' + item, xalign=0), False, False, 0)
    if model.get('header'):
        box.pack_start(list_view(model), False, False, 0)
    for label, keys in model.get('menu', []):
        row = Gtk.Box(spacing=40)
        row.pack_start(Gtk.Label(label=label, xalign=0), True, True, 0)
        shortcut = Gtk.Label(label=keys, xalign=1)
        shortcut.get_style_context().add_class('dim-label')
        row.pack_end(shortcut, False, False, 0)
        box.pack_start(row, False, False, 0)
    if model.get('buttons'):
        row = Gtk.Box(spacing=8)
        for text in reversed(model['buttons']):
            row.pack_end(Gtk.Button(label=text), False, False, 0)
        box.pack_start(row, False, False, 0)
    return box


def main():
    spec_path, out = sys.argv[1], sys.argv[2]
    with open(spec_path, encoding='utf-8') as f:
        spec = json.load(f)
    settings = Gtk.Settings.get_default()
    settings.set_property('gtk-application-prefer-dark-theme', bool(spec.get('dark')))
    css = Gtk.CssProvider()
    css.load_from_data(('* { font-family: "%s"; font-size: %dpx; }' % (spec['family'], spec['size'])).encode())
    Gtk.StyleContext.add_provider_for_screen(Gdk.Screen.get_default(), css, Gtk.STYLE_PROVIDER_PRIORITY_USER)
    window = Gtk.Window(title='corpus')
    window.set_decorated(False)
    window.add(text_view(spec) if 'lines' in spec['model'] else widget_box(spec['model']))
    window.show_all()

    def save():
        # Two frames after mapping, everything has been drawn once.
        allocation = window.get_allocation()
        picture = Gdk.pixbuf_get_from_window(window.get_window(), 0, 0, allocation.width, allocation.height)
        picture.savev(out, 'png', [], [])
        Gtk.main_quit()
        return False

    GLib.timeout_add(400, save)
    Gtk.main()


if __name__ == '__main__':
    main()
