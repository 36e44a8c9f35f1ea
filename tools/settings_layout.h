// The settings chain of an installation under the root folder, laid out where it is missing:
// line 1 of C:\WINDOWS\KOBU_3.INI names the installation folder, CRDIR.DAT there names the
// data folder, which is made. Settings that are there are the designer's and are kept; when
// they cannot be used they are refused with the reason. The main job and the set-up of a
// desktop installation (kobusetup) lay it out alike.
#pragma once
#include <string>

// inst: the installation folder ("C:\KOBU"); data: the data folder with its trailing
// backslash ("C:\KOBUDATA\"). "" when the chain is whole and read (wfc_ini_read), else why
// not (UTF-8, for a line "<program>: <why>").
std::string settings_lay_out(const std::string& inst, const std::string& data);
