#pragma once

struct ContentModule;

// Templates: the window animation's, the dialog's and its elements' (DialogTemplates.h), the list
// popups' and the item grid's (PopupTemplates.h). Checks: every
// element template of the dialog theme in orvane.json names a class the dialog makes and a
// template that exists.
ContentModule UiContentModule();
