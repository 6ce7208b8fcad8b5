#include "tree_file_gen.hpp"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace tesmar::gen {
namespace {

std::string padded(int v, int width) {
  std::string s = std::to_string(v);
  return std::string(s.size() < std::size_t(width) ? std::size_t(width) - s.size() : 0, ' ') + s;
}

} // namespace

std::string treeReal(long double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14LE", x); // d.ddddddddddddddE+dd
  std::string s = buf;
  const std::size_t e = s.find('E');
  const std::string mantissa = s.substr(0, e);
  const int exponent = std::stoi(s.substr(e + 1));
  char exp[16];
  std::snprintf(exp, sizeof exp, "E%c%04d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  return (x < 0 ? "" : " ") + mantissa + exp;
}

std::vector<std::string> treeFileLines(const TreeFileText& t) {
  std::vector<std::string> l;
  l.push_back(std::to_string(t.method) + " Sets dividing method: 0 - \"CART\", 1 - \"Centroids\"");
  l.push_back("/home/user/wave");
  l.push_back("/home/user/events.txt");
  l.push_back("/home/user/Tesmar/Results/report1.txt");
  l.push_back("100 of data vectors which were read from the teaching events file");
  l.push_back("100 wholeEventNbr");
  l.push_back(
      "0 One stream data from the text file - analysed feature, radiogroup \"Stream\" item index and the "
      "item's name");
  l.push_back(padded(int(t.nodes.size()) - 1, 5) + " " + padded(int(t.nodes.size()) / 2, 5) +
              "     0 - heap size, "
              "centroids number, lifter treshold ");
  l.push_back(std::to_string(t.nc) + " -  number of considered components (nc)");
  l.push_back(
      "3 0 0 0 wave FFT windows width, wave FFT windows shape (\"Hamming\"), F0 FFT windows width, F0 FFT "
      "windows shape (\"Hamming\")");
  l.push_back(" coded cathegories sets values (in the MegaSet format):");
  for (int k = 1; k <= 4; ++k)
    l.push_back("0 0 0 0 cath" + std::to_string(k));
  l.push_back(t.featureSet);
  for (int line = 17; line <= 33; ++line)
    l.push_back("     0 settings line " + std::to_string(line));
  l.push_back("Leaves nodes addresses:");
  l.push_back(" 1 2");
  l.push_back("Exclude set:");
  l.push_back("0  Exclude set card");
  l.push_back("");
  l.push_back("Classification variable names (4 pieces):");
  for (const std::string& name : t.names)
    l.push_back(name);
  l.push_back("2 2 2 2 numbers of cathegory values ");
  l.push_back("Cathegory hash tables:");
  for (const std::string& name : t.names) {
    l.push_back(name + " codes list:");
    l.push_back("  a b ");
  }
  l.push_back("Out and standardise check boxes states codes");
  l.push_back("0 0");
  l.push_back("Rigid and weak identity conditions lists for output streams in analysed teaching data sample");
  l.push_back("Rigid identity conditions list :");
  l.push_back("");
  l.push_back("Weak identity conditions list :");
  l.push_back("");
  l.push_back("Quantization tree");
  for (std::size_t i = 0; i < t.nodes.size(); ++i) {
    const TreeNodeText& n = t.nodes[i];
    l.push_back(padded(int(i), 5) + " node nbr; next row: son, brother, leafIdx, " + t.names[0] + ", " +
                t.names[1] + ", " + t.names[2] + ", " + t.names[3] + " OptComponentNbr, fission distance");
    std::string links =
        " " + std::to_string(n.son) + " " + std::to_string(n.brother) + " " + std::to_string(n.leafIdx);
    for (int m : n.maxCaths)
      links += " " + std::to_string(m);
    l.push_back(links + " " + std::to_string(n.optComponentNbr) + " " + treeReal(n.fissionDistance));
    l.push_back("Centroid:");
    for (long double c : n.centroid)
      l.push_back(" " + treeReal(c));
  }
  return l;
}

std::size_t lineIndex(const std::vector<std::string>& lines, const std::string& text) {
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != text)
    ++i;
  return i;
}

void writeLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines)
    out << line << "\r\n";
  if (!out)
    throw std::runtime_error("cannot write " + path.string());
}

} // namespace tesmar::gen
