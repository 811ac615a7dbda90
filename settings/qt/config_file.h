// The configuration file kestrelix.ini: read once at start-up, written at exit.
#pragma once

// Fills `settings` from the file, or with the defaults when there is none, and
// hands the machine its part (settings_apply_to_machine).
void load_config_file();
void write_config_file();
