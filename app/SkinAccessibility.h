// SPDX-License-Identifier: MIT
#pragma once

// How assistive tools see a skinned window (installed once per process, before its first
// window): the texts of the static text controls are labels, and the picture controls, which
// only decorate, are left out of their dialog's children. Names and descriptions are the
// controls' own (the layout's visible texts and its control descriptions).
void InstallSkinAccessibility();
