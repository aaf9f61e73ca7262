// The Mods tab: the mod manager over the mods folder, the manifest editor and
// the model pipeline section (archive paths, catalog, port and swap, output).
#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "src/launcher/launcher_state/launcher_dialog.h"
#include "src/launcher/settings/user_settings.h"
#include "src/mods/mods_folder.h"

namespace qvr1::launcher {
namespace {

struct ModType {
  const char* manifest_type;
  const char* display_name;
  ImVec4 colour;
};

// Looked up by manifest_type in FindModType; a type without a row here is shown as kOtherType.
const ModType kModTypes[] = {
    {"port_k3", "Port K3->K1", ImVec4(0.45f, 0.9f, 0.45f, 1.0f)},
    {"swap_k1", "Swap K1->K1", ImVec4(0.45f, 0.75f, 1.0f, 1.0f)},
    {"moveset", "Moveset", ImVec4(1.0f, 0.45f, 0.45f, 1.0f)},
    {"audio", "Audio", ImVec4(0.8f, 0.6f, 1.0f, 1.0f)},
    {"data", "Data", ImVec4(0.7f, 0.7f, 0.7f, 1.0f)},
};
const ModType kOtherType{"", "Other", ImVec4(0.7f, 0.7f, 0.7f, 1.0f)};

// Compares the whole text, case included, so "audio" finds its row while "Audio" or an empty type
// falls through to kOtherType. The reference points at a constant that lives as long as the
// program, which lets ModTypeName hand out the display name as a bare pointer.
const ModType& FindModType(const std::string& type) {
  for (const ModType& known : kModTypes) {
    if (type == known.manifest_type) return known;
  }
  return kOtherType;
}

const ImVec4 kWarningColour(1.0f, 0.8f, 0.3f, 1.0f);
constexpr const char* kNoSelection = "Selecciona...";
constexpr const char* kNotPlayable = "  [NO JUGABLE]";

// Copies the text into the buffer, cut to its size less the terminator.
template <size_t N>
void CopyCut(char (&buffer)[N], const std::string& text) {
  // With an 8-byte buffer and a text of 10 bytes, 7 bytes are copied and buffer[7] takes the
  // terminator. N is deduced from the array, so this works only on real arrays; DrawAfsPicker
  // holds a plain pointer and does its own cut.
  const size_t length = std::min(text.size(), N - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

// A separator with a caption.
void SectionTitle(const char* caption) {
  ImGui::Separator();
  ImGui::TextUnformatted(caption);
}

const char* Marker(const CatalogEntry& entry) { return entry.playable ? "" : kNotPlayable; }

// A selector over the labels of the entries at the given positions; the index is a position in that list.
void EntryCombo(const char* id, int32_t& index, const std::vector<const CatalogEntry*>& entries) {
  ImGui::SetNextItemWidth(320);
  // A non-negative index is used unchecked, so callers run ForgetOutOfRange against the same list
  // first. Any negative index means nothing is chosen yet and shows the prompt.
  const std::string preview = index >= 0 ? CatalogEntryLabel(*entries[index]) : kNoSelection;
  if (!ImGui::BeginCombo(id, preview.c_str())) return;
  for (size_t i = 0; i < entries.size(); ++i) {
    const bool selected = static_cast<int32_t>(i) == index;
    // The position serves as the id, so two entries with the same label remain separate rows.
    ImGui::PushID(static_cast<int>(i));
    if (ImGui::Selectable(CatalogEntryLabel(*entries[i]).c_str(), selected)) index = static_cast<int32_t>(i);
    if (selected) ImGui::SetItemDefaultFocus();
    ImGui::PopID();
  }
  ImGui::EndCombo();
}

// The pointers refer to the elements of the given vector and are good only until it changes, so
// the list is built anew on each draw. Order is kept: position i here is position i in the catalog
// list.
std::vector<const CatalogEntry*> AllOf(const std::vector<CatalogEntry>& list) {
  std::vector<const CatalogEntry*> entries;
  for (const CatalogEntry& entry : list) entries.push_back(&entry);
  return entries;
}

// The selections outlive a catalog reload, which may bring a shorter list. With 5 entries index 4
// stays and index 5 becomes -1; -1 itself passes through unchanged. Only the range is checked, so
// an index that still fits may name another entry after a reload.
void ForgetOutOfRange(int32_t& index, size_t size) {
  if (index >= static_cast<int32_t>(size)) index = -1;
}

}  // namespace

const char* ModTypeName(const std::string& type) { return FindModType(type).display_name; }

void DrawModsTab(LauncherDialog& dialog) {
  dialog.DrawModManager();
  ImGui::Separator();
  dialog.DrawModelPipeline();
}

// Draws the list from mod_list_ and sends every change to the mods folder rather than to the list.
// The checkbox and the editor write to disk and ask for a rescan, and the next Current() brings
// the result back.
void LauncherDialog::DrawModManager() {
  ImGui::TextWrapped(
      "Mods override entries inside the game's .afs containers (models, move sets, textures) without repacking. A mod "
      "is a folder here:");
  ImGui::TextDisabled("mods/<name>/us/<file.afs>/<entry_index>/...");
  ImGui::Separator();
  // Placed ahead of Current(), so a click is answered with a fresh scan in the same frame.
  if (ImGui::SmallButton("Rescan")) mod_list_.RequestRescan();
  ImGui::SameLine();
  // Changes made below ask for a rescan; the list itself changes at the next frame.
  const std::vector<ModInfo>& mods = mod_list_.Current();
  if (mods.empty()) {
    // The folder the list reads: beside the game data's "assets" folder, or inside the game data folder.
    const std::string notice = fmt::format("No mods found in the mods folder {}", mods_root_.string());
    ImGui::TextDisabled("%s", notice.c_str());
    NoteDrawnItem(notice.c_str());
    // Returning here also skips the manifest editor, though editor_open keeps its value.
    return;
  }
  const int enabled =
      static_cast<int>(std::count_if(mods.begin(), mods.end(), [](const ModInfo& m) { return m.enabled; }));
  const int count = static_cast<int>(mods.size());
  const std::string summary = fmt::format("{} mod{} ({} enabled)", count, count == 1 ? "" : "s", enabled);
  ImGui::TextColored(ImVec4(0.8f, 0.8f, 0.8f, 1.0f), "%s", summary.c_str());
  NoteDrawnItem(summary.c_str());
  ImGui::Separator();
  if (ImGui::BeginTable("##mods_table", 4, ImGuiTableFlags_BordersInnerV | ImGuiTableFlags_NoHostExtendX,
                        ImVec2(0, 0))) {
    ImGui::TableSetupColumn("", ImGuiTableColumnFlags_WidthFixed, 28);
    ImGui::TableSetupColumn("Mod", ImGuiTableColumnFlags_WidthStretch);
    // Takes 18% of the available width up to a limit of 130: an available width of 600 gives 108,
    // while 1000 would give 180 and is held at 130.
    ImGui::TableSetupColumn("Type", ImGuiTableColumnFlags_WidthFixed,
                            std::min(ImGui::GetContentRegionAvail().x * 0.18f, 130.0f));
    ImGui::TableSetupColumn("", ImGuiTableColumnFlags_WidthFixed, 44);
    ImGui::TableHeadersRow();
    for (const ModInfo& mod : mods) {
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      ImGui::SetCursorPosY(ImGui::GetCursorPosY() + ImGui::GetStyle().CellPadding.y * 0.5f);
      // A copy for the widget to flip, since the list is read-only here. The loop may go on after
      // a click because RequestRescan only sets a flag; the vector being iterated is not replaced
      // until Current() is called again.
      bool checked = mod.enabled;
      // The id is built from the folder name, which is unique within the mods folder, whereas two
      // manifests may carry the same name. The "##" keeps the id out of the visible label.
      if (ImGui::Checkbox(("##mod_" + mod.folder).c_str(), &checked)) {
        SetModEnabled(mods_root_, mod.folder, checked);
        mod_list_.RequestRescan();
      }

      ImGui::TableNextColumn();
      const std::string& display = mod.name.empty() ? mod.folder : mod.name;
      ImGui::TextColored(mod.enabled ? ImVec4(1, 1, 1, 1) : ImVec4(0.55f, 0.55f, 0.55f, 1.0f), "%s", display.c_str());
      if (!mod.description.empty()) {
        ImGui::TextDisabled("%s", mod.description.c_str());
      } else if (mod.source.empty() && mod.target.empty()) {
        ImGui::TextDisabled("%s", mod.folder.c_str());
      }
      if (!mod.source.empty() || !mod.target.empty()) {
        ImGui::TextDisabled("%s%s%s", mod.source.c_str(), mod.source.empty() ? "" : " -> ", mod.target.c_str());
      }
      const std::string files = fmt::format("{} file{}", mod.file_count, mod.file_count == 1 ? "" : "s");
      ImGui::TextDisabled("%s", files.c_str());
      NoteDrawnItem(files.c_str());

      ImGui::TableNextColumn();
      const ModType& type = FindModType(mod.type);
      ImGui::TextColored(type.colour, "%s", type.display_name);
      if (mod.enabled) {
        ImGui::SameLine();
        ImGui::TextColored(ImVec4(0.35f, 0.85f, 0.35f, 1.0f), "ON");
      }
      // Refers to the last item drawn, which is the ON text for an enabled mod and the type name
      // for a disabled one.
      if (ImGui::IsItemHovered()) {
        ImGui::SetTooltip("%s\n%s\nAuthor: %s\nVersion: %s\nType: %s\nSource: %s\nTarget: %s", display.c_str(),
                          mod.description.empty() ? "(no description)" : mod.description.c_str(),
                          mod.author.empty() ? "-" : mod.author.c_str(),
                          mod.version.empty() ? "-" : mod.version.c_str(), type.display_name, mod.source.c_str(),
                          mod.target.c_str());
      }

      ImGui::TableNextColumn();
      if (ImGui::SmallButton(("##edit_" + mod.folder).c_str())) {
        // One editor serves all rows: pressing the button of another mod replaces the folder and
        // all three texts, unsaved edits included. The values are read from the manifest at this
        // moment, not taken from the scanned list, and are cut to the size of the editor's
        // buffers.
        editor_open = true;
        editor_mod = mod.folder;
        CopyCut(editor_description, ReadModManifestValue(mods_root_, mod.folder, "description"));
        CopyCut(editor_author, ReadModManifestValue(mods_root_, mod.folder, "author"));
        CopyCut(editor_version, ReadModManifestValue(mods_root_, mod.folder, "version"));
      }
      if (ImGui::IsItemHovered()) ImGui::SetTooltip("Editar descripcion / autor / version (manifest.txt)");
    }
    ImGui::EndTable();
  }
  // Drawn after the table is closed, so the editor sits below the list and appears in the same
  // frame as the click that opened it.
  if (editor_open) DrawManifestEditor();
}

// Works on the folder name in editor_mod rather than on a row position, so a rescan that reorders
// the list does not move the edit to another mod. The buffers hold the text between frames, and
// nothing reaches the manifest until the save button is pressed.
void LauncherDialog::DrawManifestEditor() {
  ImGui::Separator();
  ImGui::TextColored(ImVec4(0.9f, 0.85f, 0.5f, 1.0f), "Editar mod: %s", editor_mod.c_str());
  ImGui::Text("Descripcion");
  ImGui::InputTextMultiline("##edit_desc", editor_description, sizeof(editor_description), ImVec2(-1, 64));
  ImGui::Text("Autor");
  ImGui::InputText("##edit_author", editor_author, sizeof(editor_author));
  ImGui::Text("Version");
  ImGui::InputText("##edit_version", editor_version, sizeof(editor_version));
  if (ImGui::Button("Guardar", ImVec2(120, 0))) {
    SetModManifestValue(mods_root_, editor_mod, "description", editor_description);
    SetModManifestValue(mods_root_, editor_mod, "author", editor_author);
    SetModManifestValue(mods_root_, editor_mod, "version", editor_version);
    // Makes the next frame show the new values without waiting for the check interval.
    mod_list_.RequestRescan();
    editor_open = false;
  }
  ImGui::SameLine();
  // Closing is enough to drop the edits, as the buffers are filled again whenever the editor is
  // opened.
  if (ImGui::Button("Cancelar", ImVec2(120, 0))) editor_open = false;
  ImGui::SameLine();
  ImGui::TextDisabled("El texto se guarda en %s/manifest.txt", editor_mod.c_str());
}

// 1 selects the K1 path and every other value the K3 path. The 0 that marks an idle picker must
// therefore not be passed here.
void LauncherDialog::StoreAfsPath(int which, const std::string& path) {
  if (which == 1) {
    settings::SetAfsK1Path(path);
  } else {
    settings::SetAfsK3Path(path);
  }
}

// Drawn once for each archive, with both rows sharing the single file_picker_. The buffer must
// have at least 512 bytes, because the size is not passed along and both the input field and the
// copy below count on it.
void LauncherDialog::DrawAfsPicker(const char* caption, const char* id, char* buffer, int which) {
  ImGui::Text("%s", caption);
  ImGui::SameLine();
  ImGui::SetNextItemWidth(360);
  ImGui::InputText(id, buffer, 512);
  // The settings file is written once the field is left, not on every keystroke.
  if (ImGui::IsItemDeactivatedAfterEdit()) StoreAfsPath(which, buffer);
  ImGui::SameLine();
  // The id after "##" keeps the two buttons apart although they show the same word.
  if (ImGui::Button((std::string("Buscar##") + id).c_str())) {
    file_picker_.Open(buffer);
    file_picker_target_ = which;
  }
  // Only the row that opened the picker goes on to draw it. Otherwise the shared picker would be
  // drawn by both rows, and a chosen path could end up with the wrong archive.
  if (file_picker_target_ != which) return;
  if (const std::optional<std::string> chosen = file_picker_.Draw()) {
    // Only the field is cut: for a path of 600 bytes it shows the first 511, while the setting is
    // given all 600.
    const size_t length = std::min<size_t>(chosen->size(), 511);
    std::memcpy(buffer, chosen->data(), length);
    buffer[length] = '\0';
    StoreAfsPath(which, *chosen);
  }
  // Reached after a choice as well as after the picker was closed without one. The value 0 belongs
  // to neither row, so neither draws the picker until a button opens it again.
  if (!file_picker_.is_open()) file_picker_target_ = 0;
}

// Runs its steps in a fixed order on every frame: source paths, first catalog load, detection of a
// finished command, the port and swap blocks, then the status. The loads come before the blocks so
// that those work on the lists as they stand after any reload.
void LauncherDialog::DrawModelPipeline() {
  SectionTitle("Model pipeline");
  ImGui::TextDisabled(
      "Porta modelos de Korvane 3 HD al K1, o hace swaps K1->K1 con el catalogo del juego. Genera el mod y lo activa.");
  SectionTitle("Archivos fuente (.afs)");
  ImGui::TextDisabled(
      "Selecciona tus copias de los AFS si el juego no esta en la ubicacion por defecto. Vacio = autodeteccion.");
  // Done once, on the first draw; repeating it every frame would overwrite what is being typed.
  // From then on the buffers have to be updated by hand wherever the settings change.
  if (!afs_buffers_loaded) {
    CopyCut(afs_k1_path_buffer, settings::GetAfsK1Path());
    CopyCut(afs_k3_path_buffer, settings::GetAfsK3Path());
    afs_buffers_loaded = true;
  }
  DrawAfsPicker("AFS K1 HD (data_us/sp/fr/en/ge/it):", "##afs_k1", afs_k1_path_buffer, 1);
  DrawAfsPicker("AFS K3 HD (data_cmn.afs):", "##afs_k3", afs_k3_path_buffer, 2);
  if (ImGui::Button("Usar ubicaciones por defecto", ImVec2(220, 0))) {
    settings::SetAfsK1Path("");
    settings::SetAfsK3Path("");
    afs_k1_path_buffer[0] = '\0';
    afs_k3_path_buffer[0] = '\0';
    // Lets the check below load the existing catalog again in this same frame. The result of the
    // scan started here is picked up later, when the command is seen to have ended.
    catalog_requested = false;
    if (!pipeline.running) pipeline.RunCatalogScan();
  }
  ImGui::SameLine();
  ImGui::TextDisabled("El catalogo se regenera con las rutas elegidas.");
  if (!catalog_requested) {
    catalog_requested = true;
    pipeline.LoadCatalog();
  }
  // A command that just ended may have written a new catalog, the first scan included.
  const bool running = pipeline.running;
  // Fires only on the change from running to idle: over frames that read true, true, false it runs
  // once, at the third. The local copy makes this test and the value remembered for the next frame
  // agree even if the command ends in between.
  if (pipeline_was_running && !running) {
    pipeline.LoadCatalog();
    mod_list_.RequestRescan();  // a port or a swap installs a mod
  }
  pipeline_was_running = running;
  if (pipeline.loaded) {
    if (pipeline.k1_characters.empty() && pipeline.k3_characters.empty()) {
      ImGui::TextDisabled("Catalogo vacio.");
    } else {
      DrawPortBlock();
      DrawSwapBlock();
    }
  } else {
    ImGui::TextWrapped("El catalogo de personajes no existe todavia. Escanealo una vez (tarda ~1 min):");
    if (ImGui::Button("Scan characters", ImVec2(180, 0))) pipeline.RunCatalogScan();
  }
  DrawPipelineStatus();
}

void LauncherDialog::DrawPortBlock() {
  SectionTitle("Port K3 -> K1 (modelo de Korvane 3 al K1)");
  const std::vector<CatalogEntry>& k3 = pipeline.k3_characters;
  const std::vector<CatalogEntry>& k1 = pipeline.k1_characters;
  if (k3.empty() || k1.empty()) {
    ImGui::TextDisabled("Faltan personajes K3 o K1 en el catalogo.");
    return;
  }
  // Must precede both the selectors and the button, since each indexes the lists with these
  // values.
  ForgetOutOfRange(port_source_index, k3.size());
  ForgetOutOfRange(port_target_index, k1.size());
  ImGui::Text("Modelo K3 (origen)");
  ImGui::SameLine();
  // AllOf keeps every entry in order, so the chosen position can index k3 directly further down.
  EntryCombo("##k3_src", port_source_index, AllOf(k3));
  ImGui::SameLine();
  ImGui::TextDisabled("(%d modelos)", static_cast<int>(k3.size()));
  ImGui::Text("Personaje K1 (destino)");
  ImGui::SameLine();
  EntryCombo("##k1_dst", port_target_index, AllOf(k1));
  ImGui::SameLine();
  ImGui::TextDisabled("(%d modelos)", static_cast<int>(k1.size()));
  const bool k3_path_empty = settings::GetAfsK3Path().empty();
  const bool k1_path_empty = settings::GetAfsK1Path().empty();
  // Only a notice: the port can still be started with one or both paths empty.
  if (k3_path_empty || k1_path_empty) {
    ImGui::TextColored(kWarningColour, "AVISO: %s%sArchivos fuente no seleccionados; se usara la autodeteccion.",
                       k3_path_empty ? "AFS K3 (data_cmn.afs) vacio. " : "",
                       k1_path_empty ? "AFS K1 (data_us.afs) vacio. " : "");
  }
  const bool chosen = port_source_index >= 0 && port_target_index >= 0;
  // This also guards the indexing below. A disabled button never reports a click, so k3 and k1 are
  // not indexed with -1.
  ImGui::BeginDisabled(!chosen || pipeline.running);
  if (ImGui::Button("Portar modelo K3 -> K1", ImVec2(220, 0)))
    pipeline.RunPort(k3[port_source_index], k1[port_target_index]);
  ImGui::EndDisabled();
  if (chosen) {
    const CatalogEntry& source = k3[port_source_index];
    const CatalogEntry& target = k1[port_target_index];
    ImGui::TextDisabled("%s (bin %d, %d verts)%s -> %s (slots %d/%d)%s", CatalogEntryLabel(source).c_str(),
                        source.geom_slot, source.vertex_count, Marker(source), CatalogEntryLabel(target).c_str(),
                        target.geom_slot, target.tex_slot, Marker(target));
  }
}

// Both selections are positions in the filtered candidates, not in k1_characters. If the geom_slot
// values are 0, 12 and 15, the candidates are the last two, and index 0 means the entry with 12.
void LauncherDialog::DrawSwapBlock() {
  SectionTitle("Swap K1 -> K1 (desde el propio Korvane 1 HD)");
  if (pipeline.k1_characters.empty()) {
    ImGui::TextDisabled("Faltan personajes K1 en el catalogo.");
    return;
  }
  std::vector<const CatalogEntry*> candidates;
  for (const CatalogEntry& entry : pipeline.k1_characters) {
    if (entry.geom_slot != 0) candidates.push_back(&entry);
  }
  // Checked against the filtered list, which can be shorter than the catalog it comes from.
  ForgetOutOfRange(swap_source_index, candidates.size());
  ForgetOutOfRange(swap_target_index, candidates.size());
  // Locks the selectors as well as the button while a command runs; the port block locks only its
  // button.
  ImGui::BeginDisabled(pipeline.running);
  ImGui::Text("Origen");
  ImGui::SameLine();
  EntryCombo("##swap_src", swap_source_index, candidates);
  ImGui::Text("Destino");
  ImGui::SameLine();
  EntryCombo("##swap_dst", swap_target_index, candidates);
  ImGui::EndDisabled();
  if (settings::GetAfsK1Path().empty()) {
    ImGui::TextColored(kWarningColour, "AVISO: AFS K1 (data_us.afs) no seleccionado; se usara la autodeteccion.");
  }
  const bool chosen = swap_source_index >= 0 && swap_target_index >= 0;
  ImGui::BeginDisabled(!chosen || pipeline.running);
  if (ImGui::Button("Swap K1 -> K1", ImVec2(220, 0))) {
    // Both indexes are valid here, because the button can be pressed only once a source and a
    // target are chosen.
    pipeline.RunSwap(*candidates[swap_source_index], *candidates[swap_target_index]);
  }
  ImGui::EndDisabled();
  if (chosen) {
    const CatalogEntry& source = *candidates[swap_source_index];
    const CatalogEntry& target = *candidates[swap_target_index];
    ImGui::TextDisabled("%s (geom %d)%s -> %s (slots %d/%d)%s", CatalogEntryLabel(source).c_str(), source.geom_slot,
                        Marker(source), CatalogEntryLabel(target).c_str(), target.geom_slot, target.tex_slot,
                        Marker(target));
  }
}

void LauncherDialog::DrawPipelineStatus() {
  ImGui::Separator();
  // Read once per frame, so the verdict and the text shown below are based on the same output.
  const std::string output = pipeline.GetOutput();
  if (pipeline.running) {
    ImGui::TextColored(
        ImVec4(1.0f, 0.8f, 0.2f, 1.0f),
        "Working... el pipeline esta ejecutandose (comprimir + validar + instalar). Puede tardar ~1 min.");
    ImGui::ProgressBar(-1.0f, ImVec2(-1, 0), "Procesando...");
    ImGui::TextDisabled("No cambies la seleccion de modelos mientras corre.");
  } else if (!output.empty()) {
    // A command that failed to start or ended with a non-zero exit code failed, whatever it printed.
    const bool failed = pipeline.last_run_failed() || output.find("ERROR") != std::string::npos ||
                        output.find("INCOMPATIBLE") != std::string::npos;
    // The words are matched with their case: an exit code of 0 with "INCOMPATIBLE" in the output
    // is shown as a failure, while a lowercase "error" alone is not.
    if (failed) {
      ImGui::TextColored(ImVec4(1.0f, 0.3f, 0.3f, 1.0f), "ERROR: el mod no se instalo.");
    } else {
      ImGui::TextColored(ImVec4(0.3f, 1.0f, 0.3f, 1.0f), "Done.");
    }
  }
  // Stands outside the branches above, so output is already visible while the command is running.
  if (!output.empty()) {
    // Keeps the start of the output when it is longer than the view; the rest is not shown.
    // Copying on every frame lets the read-only field follow a growing output.
    CopyCut(output_view, output);
    ImGui::InputTextMultiline("##pipeline_out", output_view, sizeof(output_view), ImVec2(-1, 180),
                              ImGuiInputTextFlags_ReadOnly);
  }
  ImGui::TextDisabled("Los mods generados se activan solos y se listan arriba.");
}

}  // namespace qvr1::launcher
