/*
 * Turns the text of a program file into a ComputeProgramSource and builds the GLSL of one kernel
 * from it. The text is first cut at the kernel directives into the shared part and one code block
 * per kernel; then every part is scanned for parameters; only then is each kernel's list of used
 * resources worked out, as that needs the finished parameter list. The scans look for a few
 * declaration shapes in a flat list of tokens and do not follow the GLSL grammar. Line numbers
 * travel from the split through the tokens into the messages, so no step may lose a newline. The
 * first fault ends the parse.
 */
#include "platform/render/compute_program.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "platform/core/log.h"
#include "platform/render/program_words.h"

namespace fc {

namespace {

constexpr std::string_view kKernelDirective = "#pragma kernel";

std::string_view TrimmedStart(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t' || line.front() == '\r')) line.remove_prefix(1);
  return line;
}

void Fail(std::string* error, int line, const std::string& what) {
  // A caller may pass no error string: the parse still fails, only without its message.
  if (!error) return;
  *error = "line ";
  *error += FormatInt(line);
  *error += ": ";
  *error += what;
}

// A whole positive number of at most a few digits, within limit.
std::optional<int> GroupSize(const std::string& word, int limit) {
  // Four digits at most keep std::stoi in range, where it would otherwise throw. Leading zeros
  // pass: "0064" is 64, but "00064" is refused for its length.
  if (word.empty() || word.size() > 4) return std::nullopt;
  if (!std::all_of(word.begin(), word.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
    return std::nullopt;
  }
  const int value = std::stoi(word);
  if (value < 1 || value > limit) return std::nullopt;
  return value;
}

// The text with comments blanked out (newlines kept, so lines still count).
std::string WithoutComments(std::string_view text) {
  std::string out(text);
  size_t i = 0;
  while (i < out.size()) {
    if (out.compare(i, 2, "//") == 0) {
      while (i < out.size() && out[i] != '\n') out[i++] = ' ';
    } else if (out.compare(i, 2, "/*") == 0) {
      while (i < out.size() && out.compare(i, 2, "*/") != 0) {
        if (out[i] != '\n') out[i] = ' ';
        ++i;
      }
      // Blanks the closing mark too. The bound is for a comment that never closes, where i already
      // stands at the end.
      for (int k = 0; k < 2 && i < out.size(); ++k) out[i++] = ' ';
    } else {
      ++i;
    }
  }
  return out;
}

// Splits code into tokens: identifiers and numbers as words, every other
// character on its own; each with the line it is on.
struct Token {
  std::string text;
  int line = 0;
};

std::vector<Token> Tokens(std::string_view code, int firstLine) {
  std::vector<Token> tokens;
  int line = firstLine;
  size_t i = 0;
  while (i < code.size()) {
    const char c = code[i];
    // Newlines are counted only here; the other branches must stop before one or the lines after
    // it would be numbered wrongly.
    if (c == '\n') {
      ++line;
      ++i;
    } else if (std::isspace(static_cast<unsigned char>(c)) != 0) {
      ++i;
    } else if (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_') {
      size_t end = i;
      while (end < code.size() && (std::isalnum(static_cast<unsigned char>(code[end])) != 0 || code[end] == '_')) ++end;
      tokens.push_back({std::string(code.substr(i, end - i)), line});
      i = end;
    } else if (c == '#') {
      // Preprocessor lines declare nothing: skip to the line's end.
      while (i < code.size() && code[i] != '\n') ++i;
    } else {
      tokens.push_back({std::string(1, c), line});
      ++i;
    }
  }
  return tokens;
}

ComputeParameter ParameterOfType(const std::string& type, const std::string& name, int arraySize) {
  ComputeParameter parameter{name, ComputeParameterKind::Other};
  // The array cases come before the plain ones, so "float w[4]" becomes Other and not Float. int
  // and uint give the same kind.
  if ((type == "int" || type == "uint") && arraySize > 0) {
    parameter.kind = ComputeParameterKind::IntArray;
    parameter.arraySize = arraySize;
  } else if (arraySize > 0) {
    parameter.kind = ComputeParameterKind::Other;
  } else if (type == "int" || type == "uint") {
    parameter.kind = ComputeParameterKind::Int;
  } else if (type == "float") {
    parameter.kind = ComputeParameterKind::Float;
  } else if (type == "bool") {
    parameter.kind = ComputeParameterKind::Bool;
  } else if (type == "vec4") {
    parameter.kind = ComputeParameterKind::Vector;
  } else if (type == "image2D" || type == "image3D" || type == "iimage2D" || type == "iimage3D" || type == "uimage2D" ||
             type == "uimage3D") {
    parameter.kind = ComputeParameterKind::Image;
    // The digit before the final D tells the two apart: "iimage3D" has '3' there, "image2D" has
    // '2'. Every type name that gets here is long enough for the index.
    parameter.is3D = type.back() == 'D' && type[type.size() - 2] == '3';
  } else if (type == "sampler2D" || type == "sampler3D") {
    parameter.kind = ComputeParameterKind::Sampler;
    parameter.is3D = type == "sampler3D";
  }
  return parameter;
}

// Adds a parameter, or checks that a second declaration agrees.
bool AddParameter(ComputeProgramSource& source, const ComputeParameter& parameter, int line, std::string* error) {
  // Each kernel is compiled apart from the others, so several may repeat a declaration. The
  // comparison covers every field: lengths 4 and 8 for one int array conflict, and so do two
  // bindings for one image.
  for (const ComputeParameter& known : source.parameters) {
    if (known.name != parameter.name) continue;
    if (known == parameter) return true;
    Fail(error, line, "\"" + parameter.name + "\" is declared twice as different kinds of parameter");
    return false;
  }
  source.parameters.push_back(parameter);
  return true;
}

// The qualifiers of the layout(...) before tokens[at] (past any memory
// and precision qualifiers): each name with its number, -1 for none.
std::vector<std::pair<std::string, int>> LayoutBefore(const std::vector<Token>& tokens, size_t at) {
  static const std::vector<std::string> kSkipped = {"readonly", "writeonly", "coherent", "restrict",
                                                    "volatile", "highp",     "mediump",  "lowp"};
  // Walks backwards from the declaring word. For "layout(rgba32f, binding = 0) readonly uniform",
  // at is on uniform; readonly is stepped over, i - 1 lands on the closing parenthesis, and the
  // result is {rgba32f, -1}, {binding, 0}.
  size_t i = at;
  while (i > 0 && std::find(kSkipped.begin(), kSkipped.end(), tokens[i - 1].text) != kSkipped.end()) --i;
  if (i == 0 || tokens[i - 1].text != ")") return {};
  size_t open = i - 1;
  while (open > 0 && tokens[open].text != "(") --open;
  if (open == 0 || tokens[open].text != "(" || tokens[open - 1].text != "layout") return {};
  std::vector<std::pair<std::string, int>> qualifiers;
  for (size_t k = open + 1; k < i - 1; ++k) {
    if (!IsProgramIdentifier(tokens[k].text)) continue;
    int value = -1;
    // i - 1 is the closing parenthesis, so this asks for a value token that still lies inside the
    // list.
    if (k + 2 < i - 1 && tokens[k + 1].text == "=") {
      const std::string& number = tokens[k + 2].text;
      // Five digits at most keep std::stoi from throwing. Anything but a plain number leaves -1,
      // which CheckBinding then reports like a missing binding.
      if (!number.empty() && number.size() < 6 && std::all_of(number.begin(), number.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
          })) {
        value = std::stoi(number);
      }
      qualifiers.emplace_back(tokens[k].text, value);
      // Together with the loop's own step this passes the name, the equals sign and the value.
      k += 2;
      continue;
    }
    qualifiers.emplace_back(tokens[k].text, value);
  }
  return qualifiers;
}

// The first binding entry decides; -1 means either that there is none or that its value was not a
// plain number.
int BindingOf(const std::vector<std::pair<std::string, int>>& qualifiers) {
  for (const auto& [name, value] : qualifiers) {
    if (name == "binding") return value;
  }
  return -1;
}

// Gives the first qualifier that names a known format, so its place relative to the binding does
// not matter.
std::optional<ImageFormat> FormatOf(const std::vector<std::pair<std::string, int>>& qualifiers) {
  for (const auto& [name, value] : qualifiers) {
    if (name == "rgba32f") return ImageFormat::RGBA32F;
    if (name == "rgba16f") return ImageFormat::RGBA16F;
    if (name == "rgba8") return ImageFormat::RGBA8;
    if (name == "r32f") return ImageFormat::R32F;
  }
  return std::nullopt;
}

// Buffers and images need a binding of their own, images a format.
bool CheckBinding(const ComputeProgramSource& source, ComputeParameter& parameter,
                  const std::vector<std::pair<std::string, int>>& layout, int line, std::string* error) {
  const bool buffer = parameter.kind == ComputeParameterKind::Buffer;
  // Samplers and plain values pass without a binding and keep the default of -1.
  if (!buffer && parameter.kind != ComputeParameterKind::Image) return true;
  const char* what = buffer ? "buffer" : "image";
  // Binding and format are written into the parameter here, so this check has to run before
  // AddParameter, which compares and stores them.
  parameter.binding = BindingOf(layout);
  if (parameter.binding < 0) {
    Fail(error, line, std::string(what) + " \"" + parameter.name + "\" needs layout(binding = N)");
    return false;
  }
  if (!buffer) {
    const std::optional<ImageFormat> format = FormatOf(layout);
    if (!format) {
      Fail(error, line, "image \"" + parameter.name + "\" needs a format: rgba32f, rgba16f, rgba8 or r32f");
      return false;
    }
    parameter.format = *format;
  }
  // Buffers and images are numbered apart: buffer 0 and image 0 can both exist, two images on 0
  // cannot. A match under the same name is let through, because AddParameter judges repeated
  // declarations.
  for (const ComputeParameter& known : source.parameters) {
    if (known.kind == parameter.kind && known.binding == parameter.binding && known.name != parameter.name) {
      Fail(error, line,
           std::string(what) + " \"" + parameter.name + "\" takes binding " + FormatInt(parameter.binding) + " of \"" +
               known.name + "\"");
      return false;
    }
  }
  return true;
}

// Finds `uniform ... TYPE NAME [N];` and `buffer NAME {` in one part.
bool ScanDeclarations(ComputeProgramSource& source, std::string_view code, int firstLine, std::string* error) {
  const std::vector<Token> tokens = Tokens(WithoutComments(code), firstLine);
  int depth = 0;  // braces: declarations live at the top level
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string& word = tokens[i].text;
    if (word == "{") {
      ++depth;
      continue;
    }
    if (word == "}") {
      // The floor of 0 keeps a stray closing brace from pushing the depth below the top level,
      // which would hide every later declaration.
      depth = std::max(0, depth - 1);
      continue;
    }
    if (depth != 0) continue;
    if (word == "buffer" && i + 2 < tokens.size() && IsProgramIdentifier(tokens[i + 1].text) &&
        tokens[i + 2].text == "{") {
      ComputeParameter parameter{tokens[i + 1].text, ComputeParameterKind::Buffer};
      if (!CheckBinding(source, parameter, LayoutBefore(tokens, i), tokens[i].line, error) ||
          !AddParameter(source, parameter, tokens[i].line, error)) {
        return false;
      }
      // i stays on this word. The next rounds reach the block's opening brace, which raises depth,
      // so its members are not read as declarations.
      continue;
    }
    if (word != "uniform") continue;
    // Up to the semicolon: the last identifier is the name, the one before it the type.
    size_t end = i + 1;
    while (end < tokens.size() && tokens[end].text != ";" && tokens[end].text != "{") ++end;
    if (end >= tokens.size() || tokens[end].text == "{") continue;  // a uniform block: not a parameter
    size_t nameAt = end;
    int arraySize = 0;
    // Counted back from the semicolon. In "uniform int counts[8];" with uniform at 0, end is 6,
    // the size is at 4 and the bracket at 3, so nameAt becomes 3, the name is at 2 and the type at
    // 1.
    if (end >= 4 && tokens[end - 1].text == "]" && tokens[end - 3].text == "[") {
      const std::string& size = tokens[end - 2].text;
      if (std::all_of(size.begin(), size.end(),
                      [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }) &&
          !size.empty() && size.size() < 6) {
        arraySize = std::stoi(size);
      }
      nameAt = end - 3;
    }
    // At least a type and a name must lie between uniform and nameAt. Without this bound, a short
    // declaration would take the word uniform itself for the type.
    if (nameAt < i + 3 || !IsProgramIdentifier(tokens[nameAt - 1].text) ||
        !IsProgramIdentifier(tokens[nameAt - 2].text))
      continue;
    // Reading from the end makes qualifiers after uniform harmless: "uniform highp image2D
    // Source;" still gives image2D and Source.
    const std::string& name = tokens[nameAt - 1].text;
    const std::string& type = tokens[nameAt - 2].text;
    ComputeParameter parameter = ParameterOfType(type, name, arraySize);
    if (!CheckBinding(source, parameter, LayoutBefore(tokens, i), tokens[i].line, error) ||
        !AddParameter(source, parameter, tokens[i].line, error)) {
      return false;
    }
    // Goes on after the semicolon, as the whole declaration has been read.
    i = end;
  }
  return true;
}

// The names code refers to outside declarations (uniforms, buffer
// blocks), with the members each buffer block declares.
struct References {
  // Words found outside uniform declarations and buffer blocks; functions, locals and keywords may
  // be among them, and UsedBy looks up only parameter and member names.
  std::set<std::string> names;
  std::map<std::string, std::vector<std::string>> members;  // block -> member and instance names
};

void AddReferences(std::string_view code, References& references) {
  // Line numbers play no part here, so any first line would do.
  const std::vector<Token> tokens = Tokens(WithoutComments(code), 1);
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string& word = tokens[i].text;
    // Steps over the whole declaration, so that declaring a uniform does not count as using it.
    if (word == "uniform") {
      while (i < tokens.size() && tokens[i].text != ";") ++i;
      continue;
    }
    if (word == "buffer" && i + 2 < tokens.size() && tokens[i + 2].text == "{") {
      std::vector<std::string>& members = references.members[tokens[i + 1].text];
      i += 3;
      // A member is the identifier right before ";" or "[": in "vec4 positionData[];" that is
      // positionData. When the closing brace brings depth to 0, the loop's last step leaves i on
      // the token after it, where an instance name may stand.
      for (int depth = 1; i < tokens.size() && depth > 0; ++i) {
        if (tokens[i].text == "{") ++depth;
        if (tokens[i].text == "}") --depth;
        const bool named = i + 1 < tokens.size() && (tokens[i + 1].text == ";" || tokens[i + 1].text == "[");
        if (depth > 0 && named && IsProgramIdentifier(tokens[i].text)) members.push_back(tokens[i].text);
      }
      // An instance name after the block: "} particles;"
      if (i < tokens.size() && IsProgramIdentifier(tokens[i].text)) members.push_back(tokens[i].text);
      while (i < tokens.size() && tokens[i].text != ";") ++i;
      continue;
    }
    if (IsProgramIdentifier(word)) references.names.insert(word);
  }
}

// Buffers and images a kernel's code or the shared part refers to.
std::vector<std::string> UsedBy(const ComputeProgramSource& source, const ComputeKernel& kernel) {
  References references;
  // The shared part is compiled into every kernel, so what it refers to counts as used by all of
  // them.
  AddReferences(source.common, references);
  for (const ComputeKernel& k : source.kernels) {
    // Every kernel's blocks give members; only this kernel's code counts.
    References scratch;
    AddReferences(k.code, scratch);
    for (auto& [block, members] : scratch.members) {
      references.members[block].insert(references.members[block].end(), members.begin(), members.end());
    }
    // Compares addresses, so kernel must be an element of source.kernels; a copy would match
    // nothing and lose its own references.
    if (&k == &kernel) references.names.insert(scratch.names.begin(), scratch.names.end());
  }
  std::vector<std::string> used;
  for (const ComputeParameter& parameter : source.parameters) {
    const bool bound = parameter.kind == ComputeParameterKind::Buffer ||
                       parameter.kind == ComputeParameterKind::Image || parameter.kind == ComputeParameterKind::Sampler;
    if (!bound) continue;
    // A buffer counts through its block name, a member or the instance name. In the header's
    // example, code that touches only positionData still uses the buffer positions.
    bool refers = references.names.count(parameter.name) != 0;
    for (const std::string& member : references.members[parameter.name])
      refers = refers || references.names.count(member) != 0;
    if (refers) used.push_back(parameter.name);
  }
  return used;
}

// A line the device writes itself and a file must leave out.
std::optional<std::string> ForbiddenLine(std::string_view directive) {
  // Searching from position 0 only makes this a test for how the line starts; local_size_ is
  // looked for anywhere in the line, as it stands inside a layout list.
  if (directive.rfind("#version", 0) == 0) return "the device writes the #version line; leave it out";
  if (directive.find("local_size_") != std::string_view::npos) {
    return "the device writes the local_size layout from \"#pragma kernel\"; leave it out";
  }
  return std::nullopt;
}

}  // namespace

// The pointer leads into the parameters vector and holds only while that vector is left unchanged.
const ComputeParameter* ComputeProgramSource::FindParameter(std::string_view parameter) const {
  for (const ComputeParameter& p : parameters) {
    if (p.name == parameter) return &p;
  }
  return nullptr;
}

int ComputeProgramSource::FindKernel(std::string_view kernel) const {
  for (size_t i = 0; i < kernels.size(); ++i) {
    if (kernels[i].name == kernel) return static_cast<int>(i);
  }
  return -1;
}

std::optional<ComputeProgramSource> ParseComputeProgram(std::string name, std::string_view text, std::string* error) {
  ComputeProgramSource source;
  source.name = std::move(name);
  // Points at the text that receives the current line: the shared part until the first kernel
  // directive, then the code of the latest kernel.
  std::string* into = &source.common;
  int lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a newline still counts; start then moves past the size and ends the
    // loop.
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    const std::string_view directive = TrimmedStart(line);
    if (const std::optional<std::string> forbidden = ForbiddenLine(directive)) {
      Fail(error, lineNumber, *forbidden);
      return std::nullopt;
    }
    if (directive.rfind(kKernelDirective, 0) != 0) {
      // Every part ends in a newline, even if the file does not, so the #line directive that
      // KernelShaderText puts after the shared part begins on a line of its own.
      into->append(line);
      into->push_back('\n');
      continue;
    }
    const std::vector<std::string> words = ProgramWords(directive.substr(kKernelDirective.size()));
    if (words.size() != 4 || !IsProgramIdentifier(words[0])) {
      Fail(error, lineNumber, "a kernel needs a name of letters, digits and _ and three group sizes");
      return std::nullopt;
    }
    const std::optional<int> x = GroupSize(words[1], kMaxGroupSizeXY);
    const std::optional<int> y = GroupSize(words[2], kMaxGroupSizeXY);
    const std::optional<int> z = GroupSize(words[3], kMaxGroupSizeZ);
    // The missing values are tested first, so none is dereferenced. Sizes that pass alone can fail
    // together: 16 16 1 makes 256 threads, over the limit of 128.
    if (!x || !y || !z || *x * *y * *z > kMaxGroupThreads) {
      Fail(error, lineNumber,
           "kernel \"" + words[0] + "\": group sizes must be whole numbers from 1 (x, y up to " +
               FormatInt(kMaxGroupSizeXY) + ", z up to " + FormatInt(kMaxGroupSizeZ) + ") with at most " +
               FormatInt(kMaxGroupThreads) + " threads a group");
      return std::nullopt;
    }
    if (source.FindKernel(words[0]) >= 0) {
      Fail(error, lineNumber, "kernel \"" + words[0] + "\" is given twice");
      return std::nullopt;
    }
    source.kernels.push_back({words[0], {*x, *y, *z}, "", lineNumber + 1, {}});
    // Has to be taken anew after each push_back, which may move the kernels and leave the old
    // pointer dangling.
    into = &source.kernels.back().code;
  }
  if (source.kernels.empty()) {
    Fail(error, std::max(lineNumber, 1), "the program has no kernel (\"#pragma kernel NAME X Y Z\")");
    return std::nullopt;
  }
  // Shared part first, then the kernels in turn: this gives the parameters their file order and
  // checks a kernel's repeated declaration against the shared one.
  if (!ScanDeclarations(source, source.common, source.commonFirstLine, error)) return std::nullopt;
  for (const ComputeKernel& kernel : source.kernels) {
    if (!ScanDeclarations(source, kernel.code, kernel.firstLine, error)) return std::nullopt;
  }
  // Must follow every scan, since a parameter may be declared in a later part.
  for (ComputeKernel& kernel : source.kernels) kernel.uses = UsedBy(source, kernel);
  return source;
}

std::string KernelShaderText(const ComputeProgramSource& source, int kernel) {
  // at() throws for an index out of range; the -1 that FindKernel gives for an unknown name turns
  // into a huge size_t and throws as well.
  const ComputeKernel& k = source.kernels.at(static_cast<size_t>(kernel));
  // GLSL wants #version ahead of everything else, so nothing may be put before this text.
  std::string text = "#version 310 es\nprecision highp float;\nprecision highp int;\n";
  for (const char* type :
       {"image2D", "image3D", "iimage2D", "iimage3D", "uimage2D", "uimage3D", "sampler2D", "sampler3D"}) {
    text.append("precision highp ").append(type).append(";\n");
  }
  text.append("layout(local_size_x = ").append(FormatInt(k.groupSize.x));
  text.append(", local_size_y = ").append(FormatInt(k.groupSize.y));
  text.append(", local_size_z = ").append(FormatInt(k.groupSize.z)).append(") in;\n");
  // Twelve generated lines stand above; this resets the count so that the next line carries its
  // number in the file.
  text.append("#line ").append(FormatInt(source.commonFirstLine)).append("\n");
  text += source.common;
  text.append("#line ").append(FormatInt(k.firstLine)).append("\n");
  text += k.code;
  return text;
}

}  // namespace fc
