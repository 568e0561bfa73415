/*
 * Builds the DrawingML chart part as one string, appending fixed markup and the values of a
 * LineChart. LineChartXml writes the chart space, an optional title, one series per entry through
 * AppendSeries, and then both axes through AppendAxes. The line chart lists the two fixed axis
 * ids, and each axis names the other as the one it crosses, which binds series and axes together.
 * Text is escaped with AppendXmlText. SheetAreaReference builds the quoted, absolute references
 * that the series formulas hold.
 */
#include "xlsx/chart.h"

#include <cmath>

#include "xlsx/cell_address.h"
#include "xlsx/xml_text.h"

namespace corvane::xlsx {
namespace {

// Axis ids only need to be unique within the chart.
constexpr std::string_view kCategoryAxis = "500100001";
constexpr std::string_view kValueAxis = "500100002";

void AppendTextCache(std::string& out, const std::vector<std::string>& texts) {
  out += "<c:strCache><c:ptCount val=\"";
  // The point count is the number of texts, and each point carries its zero-based position.
  AppendInteger(out, static_cast<int64_t>(texts.size()));
  out += "\"/>";
  for (size_t i = 0; i < texts.size(); ++i) {
    out += "<c:pt idx=\"";
    AppendInteger(out, static_cast<int64_t>(i));
    out += "\"><c:v>";
    AppendXmlText(out, texts[i]);
    out += "</c:v></c:pt>";
  }
  out += "</c:strCache>";
}

void AppendTextReference(std::string& out, const std::string& reference, const std::vector<std::string>& cache) {
  out += "<c:strRef><c:f>";
  AppendXmlText(out, reference);
  out += "</c:f>";
  AppendTextCache(out, cache);
  out += "</c:strRef>";
}

void AppendSeries(std::string& out, const ChartSeries& series, int64_t index) {
  out += "<c:ser><c:idx val=\"";
  AppendInteger(out, index);
  out += "\"/><c:order val=\"";
  AppendInteger(out, index);
  out += "\"/><c:tx>";
  // The series name is cached as a one-entry list holding the name text.
  AppendTextReference(out, series.nameReference, {series.name});
  out += "</c:tx><c:spPr><a:ln w=\"19050\" cap=\"rnd\"><a:solidFill><a:srgbClr val=\"";
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Six hex digits are written high nibble first, shifts 20 down to 0, so 0x0000FF gives "0000FF";
  // bits above the low 24 are ignored.
  for (int shift = 20; shift >= 0; shift -= 4) out += kHex[(series.colour >> shift) & 0xF];
  out += "\"/></a:solidFill><a:round/></a:ln></c:spPr><c:marker><c:symbol val=\"none\"/></c:marker><c:cat>";
  AppendTextReference(out, series.categoriesReference, series.categories);
  out += "</c:cat><c:val><c:numRef><c:f>";
  AppendXmlText(out, series.valuesReference);
  out += "</c:f><c:numCache><c:formatCode>General</c:formatCode><c:ptCount val=\"";
  // The count includes NaN values, so the points that are written keep their positions: values 1,
  // NaN, 3 write points 0 and 2 under a count of 3.
  AppendInteger(out, static_cast<int64_t>(series.values.size()));
  out += "\"/>";
  for (size_t i = 0; i < series.values.size(); ++i) {
    if (std::isnan(series.values[i])) continue;  // no point: a gap
    out += "<c:pt idx=\"";
    AppendInteger(out, static_cast<int64_t>(i));
    out += "\"><c:v>";
    AppendNumber(out, series.values[i]);
    out += "</c:v></c:pt>";
  }
  out += "</c:numCache></c:numRef></c:val><c:smooth val=\"0\"/></c:ser>";
}

void AppendAxes(std::string& out, bool logarithmic) {
  out += "<c:catAx><c:axId val=\"";
  out += kCategoryAxis;
  out += "\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"0\"/>"
         "<c:axPos val=\"b\"/><c:numFmt formatCode=\"General\" sourceLinked=\"0\"/>"
         "<c:majorTickMark val=\"out\"/><c:minorTickMark val=\"none\"/><c:tickLblPos val=\"low\"/>"
         "<c:crossAx val=\"";
  // The category axis names the value axis as its crossing axis, and the value axis names it back
  // below.
  out += kValueAxis;
  out += "\"/><c:crosses val=\"autoZero\"/><c:auto val=\"1\"/><c:lblAlgn val=\"ctr\"/>"
         "<c:lblOffset val=\"100\"/><c:noMultiLvlLbl val=\"0\"/></c:catAx>";
  out += "<c:valAx><c:axId val=\"";
  out += kValueAxis;
  out += "\"/><c:scaling>";
  // The log base is written ahead of the orientation inside the scaling element, the order the
  // chart schema expects.
  if (logarithmic) out += "<c:logBase val=\"10\"/>";
  out += "<c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"0\"/><c:axPos val=\"l\"/>"
         "<c:majorGridlines/><c:numFmt formatCode=\"General\" sourceLinked=\"0\"/>"
         "<c:majorTickMark val=\"out\"/><c:minorTickMark val=\"none\"/><c:tickLblPos val=\"nextTo\"/>"
         "<c:crossAx val=\"";
  out += kCategoryAxis;
  out += "\"/><c:crosses val=\"autoZero\"/><c:crossBetween val=\"between\"/></c:valAx>";
}

}  // namespace

// The sheet name is always quoted and any apostrophe in it is doubled, so Bob's with (3, 2, 3, 2)
// gives 'Bob''s'!$B$3. A single cell gets no colon.
std::string SheetAreaReference(const std::string& sheetName, int row1, int column1, int row2, int column2) {
  std::string out = "'";
  for (char c : sheetName) {
    out += c;
    if (c == '\'') out += '\'';
  }
  out += "'!$";
  AppendColumnName(out, column1);
  out += '$';
  AppendInteger(out, row1);
  if (row1 != row2 || column1 != column2) {
    out += ":$";
    AppendColumnName(out, column2);
    out += '$';
    AppendInteger(out, row2);
  }
  return out;
}

std::string LineChartXml(const LineChart& chart) {
  std::string out(kXmlDeclaration);
  out += "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<c:roundedCorners val=\"0\"/><c:chart>";
  if (!chart.title.empty()) {
    out += "<c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>";
    AppendXmlText(out, chart.title);
    out += "</a:t></a:r></a:p></c:rich></c:tx><c:overlay val=\"0\"/></c:title>";
  }
  out += "<c:autoTitleDeleted val=\"";
  // With no title, autoTitleDeleted is 1 so that no automatic title is shown in its place.
  out += chart.title.empty() ? '1' : '0';
  out += "\"/><c:plotArea><c:layout/><c:lineChart><c:grouping val=\"standard\"/><c:varyColors val=\"0\"/>";
  // Each series takes its position in the list as both its index and its plot order.
  for (size_t i = 0; i < chart.series.size(); ++i) AppendSeries(out, chart.series[i], static_cast<int64_t>(i));
  out += "<c:marker val=\"1\"/><c:axId val=\"";
  out += kCategoryAxis;
  out += "\"/><c:axId val=\"";
  out += kValueAxis;
  out += "\"/></c:lineChart>";
  AppendAxes(out, chart.logarithmic);
  // Showing blanks as gaps matches the NaN values that AppendSeries leaves out.
  out += "</c:plotArea><c:legend><c:legendPos val=\"r\"/><c:overlay val=\"0\"/></c:legend>"
         "<c:plotVisOnly val=\"1\"/><c:dispBlanksAs val=\"gap\"/></c:chart></c:chartSpace>";
  return out;
}

}  // namespace corvane::xlsx
