// Loading the settings at start-up, with the About box of a first start.
#pragma once

// Defaults, then the configuration file; when there is none (or it is not ours)
// the About box is shown and every setting keeps its default. The machine's part
// goes straight into its configuration (machine_configuration).
void load_settings();
