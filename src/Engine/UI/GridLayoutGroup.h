/*
 * Holds the grid's settings and reports changes to them. Each setter leaves an equal value alone;
 * otherwise it stores the new one and marks the layout for rebuild. The rebuild reads the settings
 * back through CalculateAlongAxis, for the room needed, and SetLayout, for the placing.
 */
#pragma once
// Children in a grid of equal cells, filled row by row (or column by column) from a start
// corner. The number of columns is fixed, follows from a fixed number of rows, or (flexible)
// is as many as fit the group's width.

#include <array>
#include <tuple>

#include <glm/vec2.hpp>

#include "Engine/UI/LayoutGroup.h"
#include "Engine/UI/LayoutRebuilder.h"

namespace Engine::UI {

// The numbers matter: SetLayout takes value % 2 as right and value / 2 as lower, so entries cannot
// be renumbered or reordered freely.
enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
// The parameter only selects the overload by its type. A corner added to the enum needs its name
// here too.
constexpr auto EnumEntries(Corner) {
  return std::array{EnumEntry{"UpperLeft", Corner::UpperLeft}, EnumEntry{"UpperRight", Corner::UpperRight},
                    EnumEntry{"LowerLeft", Corner::LowerLeft}, EnumEntry{"LowerRight", Corner::LowerRight}};
}

// Horizontal fills a row before starting the next; Vertical fills a column first.
enum class GridAxis { Horizontal, Vertical };
constexpr auto EnumEntries(GridAxis) {
  return std::array{EnumEntry{"Horizontal", GridAxis::Horizontal}, EnumEntry{"Vertical", GridAxis::Vertical}};
}

// A fixed count sets one direction and the other follows from the number of children: 7 children
// in 3 fixed columns make 3 rows.
enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
constexpr auto EnumEntries(Constraint) {
  return std::array{EnumEntry{"Flexible", Constraint::Flexible},
                    EnumEntry{"FixedColumnCount", Constraint::FixedColumnCount},
                    EnumEntry{"FixedRowCount", Constraint::FixedRowCount}};
}

class GridLayoutGroup : public LayoutGroup {
 public:
  Corner StartCorner() const { return startCorner; }
  void SetStartCorner(Corner value) {
    if (startCorner == value) return;
    startCorner = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }
  GridAxis StartAxis() const { return startAxis; }
  void SetStartAxis(GridAxis value) {
    if (startAxis == value) return;
    startAxis = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }
  glm::vec2 CellSize() const { return cellSize; }
  void SetCellSize(glm::vec2 value) {
    if (cellSize == value) return;
    cellSize = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }
  glm::vec2 Spacing() const { return spacing; }
  void SetSpacing(glm::vec2 value) {
    if (spacing == value) return;
    spacing = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }
  Constraint GetConstraint() const { return constraint; }
  void SetConstraint(Constraint value) {
    if (constraint == value) return;
    constraint = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }
  int ConstraintCount() const { return constraintCount; }
  // At least 1.
  void SetConstraintCount(int value) {
    // Limited before the comparison, so passing 0 while the count is 1 changes nothing and marks
    // nothing.
    const int count = value < 1 ? 1 : value;
    if (constraintCount == count) return;
    constraintCount = count;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }

  void SetLayout() override;

  // These point at the members themselves, so a value written through them passes no setter; the
  // layout code therefore limits constraintCount to at least 1 again.
  static constexpr auto Fields() {
    return std::tuple_cat(LayoutGroup::Fields(),
                          std::tuple{Field("startCorner", &GridLayoutGroup::startCorner),
                                     Field("startAxis", &GridLayoutGroup::startAxis),
                                     Field("cellSize", &GridLayoutGroup::cellSize),
                                     Field("spacing", &GridLayoutGroup::spacing),
                                     Field("constraint", &GridLayoutGroup::constraint),
                                     Field("constraintCount", &GridLayoutGroup::constraintCount)});
  }

 protected:
  // Axis 0 gives the width; any other value gives the height, whose minimum and preferred sizes
  // are equal.
  Totals CalculateAlongAxis(int axis) const override;

 private:
  // Columns that fit the current width (flexible), at least 1.
  int ColumnsThatFit() const;
  // At least 1, and INT_MAX when a cell plus its spacing is not above 0.
  int RowsThatFit() const;

  Corner startCorner = Corner::UpperLeft;
  GridAxis startAxis = GridAxis::Horizontal;
  glm::vec2 cellSize{100.0f};
  // May be negative: cells of 100 with spacing -20 start 80 apart and overlap.
  glm::vec2 spacing{0.0f};
  Constraint constraint = Constraint::Flexible;
  // Columns or rows, as the constraint says; not read while it is Flexible.
  int constraintCount = 2;
};

}  // namespace Engine::UI
