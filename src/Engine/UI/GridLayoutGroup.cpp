/*
 * Works out the room a grid of equal cells asks for and places the children in it.
 * CalculateAlongAxis totals one axis from the children already collected; SetLayout collects them
 * again and positions each. With a flexible constraint the height total follows from the current
 * width, so the width must be settled before the height is asked for.
 */
#include "Engine/UI/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Engine::UI {

namespace {
// Rounds up without adding to a first, so b may be INT_MAX: 7 by 3 gives 3, 5 by INT_MAX gives 1.
int CeilDiv(int a, int b) { return b > 0 ? a / b + (a % b != 0 ? 1 : 0) : a; }
}  // namespace

int GridLayoutGroup::ColumnsThatFit() const {
  const float step = cellSize.x + spacing.x;
  // Taken for NaN too; INT_MAX stands for no limit and avoids dividing by zero.
  if (!(step > 0.0f)) return INT_MAX;
  const float width = OwnRect().Size().x;
  // n cells take n steps less one spacing, so one spacing is added before dividing: 320 wide with
  // cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps rounding from losing a column
  // that just fits.
  return std::max(1, static_cast<int>(std::floor((width - Padding().Horizontal() + spacing.x + 0.001f) / step)));
}

int GridLayoutGroup::RowsThatFit() const {
  const float step = cellSize.y + spacing.y;
  if (!(step > 0.0f)) return INT_MAX;
  const float height = OwnRect().Size().y;
  return std::max(1, static_cast<int>(std::floor((height - Padding().Vertical() + spacing.y + 0.001f) / step)));
}

LayoutGroup::Totals GridLayoutGroup::CalculateAlongAxis(int axis) const {
  const int count = static_cast<int>(rectChildren.size());
  const int limit = std::max(1, constraintCount);
  Totals totals;
  if (axis == 0) {
    int minColumns = 0;
    int preferredColumns = 0;
    if (constraint == Constraint::FixedColumnCount) {
      minColumns = preferredColumns = limit;
    } else if (constraint == Constraint::FixedRowCount) {
      minColumns = preferredColumns = CeilDiv(count, limit);
    } else {
      minColumns = 1;
      // Close to a square: 10 children prefer 4 columns.
      preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    totals.Min = Padding().Horizontal() + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x;
    totals.Preferred =
        Padding().Horizontal() + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x;
  } else {
    int rows = 0;
    if (constraint == Constraint::FixedColumnCount) {
      rows = CeilDiv(count, limit);
    } else if (constraint == Constraint::FixedRowCount) {
      rows = limit;
    } else {
      rows = CeilDiv(count, ColumnsThatFit());
    }
    totals.Min = Padding().Vertical() + (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
    totals.Preferred = totals.Min;
  }
  // Without children the flexible case prefers 0 columns but needs 1.
  totals.Preferred = std::max(totals.Min, totals.Preferred);
  return totals;
}

void GridLayoutGroup::SetLayout() {
  CollectChildren();
  const int count = static_cast<int>(rectChildren.size());
  // The clamps below need an upper bound of at least 1.
  if (count == 0) return;
  const int limit = std::max(1, constraintCount);
  int columns = 1;
  int rows = 1;
  if (constraint == Constraint::FixedColumnCount) {
    columns = limit;
    rows = CeilDiv(count, columns);
  } else if (constraint == Constraint::FixedRowCount) {
    rows = limit;
    columns = CeilDiv(count, rows);
  } else {
    columns = ColumnsThatFit();
    rows = RowsThatFit();
  }
  // The corner's number splits into a right flag and a lower flag: LowerRight (3) gives 1 and 1.
  const int cornerX = static_cast<int>(startCorner) % 2;
  const int cornerY = static_cast<int>(startCorner) / 2;
  int perMainAxis = 0;
  int actualColumns = 0;
  int actualRows = 0;
  if (startAxis == GridAxis::Horizontal) {
    // Cells filled before wrapping: with 3 per row, child 5 lands at x 2, y 1.
    perMainAxis = columns;
    actualColumns = std::clamp(columns, 1, count);
    actualRows = std::clamp(rows, 1, CeilDiv(count, perMainAxis));
  } else {
    perMainAxis = rows;
    actualRows = std::clamp(rows, 1, count);
    actualColumns = std::clamp(columns, 1, CeilDiv(count, perMainAxis));
  }
  const glm::vec2 required(static_cast<float>(actualColumns) * cellSize.x +
                               static_cast<float>(actualColumns - 1) * spacing.x,
                           static_cast<float>(actualRows) * cellSize.y + static_cast<float>(actualRows - 1) * spacing.y);
  const glm::vec2 start(StartOffset(0, required.x), StartOffset(1, required.y));
  for (int i = 0; i < count; ++i) {
    int x = 0;
    int y = 0;
    if (startAxis == GridAxis::Horizontal) {
      x = i % perMainAxis;
      y = i / perMainAxis;
    } else {
      x = i / perMainAxis;
      y = i % perMainAxis;
    }
    // Mirrored within the columns in use, not those that would fit: with 3 in use, x 0 becomes 2.
    if (cornerX == 1) x = actualColumns - 1 - x;
    if (cornerY == 1) y = actualRows - 1 - y;
    RectTransform& child = *rectChildren[static_cast<std::size_t>(i)];
    SetChildAlongAxis(child, 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
    SetChildAlongAxis(child, 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
  }
}

}  // namespace Engine::UI
