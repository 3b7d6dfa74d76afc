/*
 * Supplies a small register as rows of name, province code, place code and a flag. The codes A001,
 * C338 and D703 each appear on two rows, and the flag is true on only one row of each pair. The
 * decode tests expect that flagged row to name the place. CASTRO also appears in three provinces,
 * and ROMANIA uses "EE" where the others have a province.
 */
#pragma once

#include "register/municipality_list.h"

#include <QString>

#include <vector>

// A small register with the cases that matter: homonyms, accents, renamed municipalities that
// keep their code, a foreign state.
inline std::vector<municipality::Municipality> fixtureRows() {
    return {
        {u"ABANO BAGNI"_qs, u"PD"_qs, u"A001"_qs, false},
        {u"ABANO TERME"_qs, u"PD"_qs, u"A001"_qs, true},
        {u"CANTU'"_qs, u"CO"_qs, u"B639"_qs, true},
        {u"CASTRO (BG)"_qs, u"BG"_qs, u"C337"_qs, true},
        {u"CASTRO (LE)"_qs, u"LE"_qs, u"M261"_qs, true},
        {u"CASTRO (RM)"_qs, u"RM"_qs, u"C338"_qs, false},
        {u"CASTRO DEI VOLSCI"_qs, u"FR"_qs, u"C338"_qs, true},
        {u"CASTROGIOVANNI"_qs, u"EN"_qs, u"C342"_qs, false},
        {u"FORLI'"_qs, u"FC"_qs, u"D704"_qs, true},
        {u"FORLI' (CB)"_qs, u"CB"_qs, u"D703"_qs, false},
        {u"FORLI' DEL SANNIO"_qs, u"IS"_qs, u"D703"_qs, true},
        {u"MILANO"_qs, u"MI"_qs, u"F205"_qs, true},
        {u"ROMA"_qs, u"RM"_qs, u"H501"_qs, true},
        {u"ROMANIA"_qs, u"EE"_qs, u"Z129"_qs, true},
        {u"SAN DONA' DI PIAVE"_qs, u"VE"_qs, u"H823"_qs, true},
    };
}
