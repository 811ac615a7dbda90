// Loading the settings at start-up, with the About box of a first start.
#pragma once

// Defaults, then the configuration file; when there is none (or it is not ours)
// the About box is shown and every setting keeps its default.
void load_settings();
