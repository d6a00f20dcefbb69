#pragma once

struct ContentModule;

// Templates: the window animation's and the dialog's (see DialogTemplates.h). Checks: every
// element template of the dialog theme in orvane.json names a class the dialog makes and a
// template that exists.
ContentModule UiContentModule();
