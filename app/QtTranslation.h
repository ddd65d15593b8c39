// SPDX-License-Identifier: MIT
#pragma once

// Qt's own texts (the buttons of a message box, the names of standard actions) in the language
// of the layout and the start-up message: Qt's translations for Chinese (simplified and
// traditional), Japanese and German; English, Qt's own, for every other language index. True
// when a translation was installed.
bool InstallQtTranslation(int languageIndex);

// The program's own texts (the row menu and tooltip, the search's summary) in the language of
// the layout: Chinese (simplified and traditional) and Japanese from the embedded translation
// files; English, the texts of the code, for every other language index. True when a
// translation was installed.
bool InstallProgramTranslation(int languageIndex);
