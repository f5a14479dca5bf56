/*
 * Gives each settings tab its shown title. General and About come from the kit's shared copy;
 * Shortcuts and Languages come from the app's own words.
 */
#include "Glyphnab/shell/SettingsSelection.h"

#include "GlyphnabCore/Words.h"
#include "ZantrelKit/Copy.h"

namespace Glyphnab {

QString settingsTabTitle(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::general:
        return ZantrelKit::Copy::Settings::tabGeneral();
    case SettingsTab::shortcuts:
        return GlyphnabCore::Words::settingsTabShortcuts();
    case SettingsTab::languages:
        return GlyphnabCore::Words::settingsTabLanguages();
    case SettingsTab::about:
        return ZantrelKit::Copy::Settings::tabAbout();
    }
    // This is reached only for a value outside the enum, and gives an empty title.
    return {};
}

}  // namespace Glyphnab
