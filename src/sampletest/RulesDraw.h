#pragma once

#include "content/ContentTables.h"
#include "sampletest/TestRules.h"

#include <QString>
#include <QVector>

#include <cstdint>

struct Services;
class clsNoRepeat;

/// Drawing a sample test under a rule set other than the built-in one, beside the
/// draw of the 2009 rules in TestDraw, which stays as it is.
namespace RulesDraw {

/// Empty when every Part the rule set draws from holds enough questions; otherwise the
/// message that names the first Part that falls short.
QString shortageText(const TestRules& rules, const ContentTables& tables);

/// The question indexes of one test under `rules`: exactly the rule set's count from each
/// Part, none twice, none from a Part the rule set does not draw from, mixed together.
/// Uses the program's one random generator through clsNoRepeat, as the draw of the 2009 rules
/// does. Empty when a Part falls short (see shortageText); nothing is shown then.
QVector<int> drawQuestionIndexes(const TestRules& rules, const ContentTables& tables, const Services& services);

/// Draws `quantity` distinct questions of Part `part` that can be asked, in random
/// order, into `drawn`. A Part whose rows could all be read is drawn over its index range
/// as always; rows that could not be read are never drawn. False when the generator
/// refused (it has said why).
bool drawFromPart(clsNoRepeat& generator, const ContentTables& tables, int part, int quantity,
                  QVector<std::int32_t>& drawn);

} // namespace RulesDraw
