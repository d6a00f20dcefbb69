#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

struct YoutubeVideo;

// The title menu's video button: each featured video's thumbnail is downloaded (once a run), and
// the videos are listed in the list popup in the order their thumbnails arrive; a row opens the
// video's watch page in the browser.
class YoutubeManager : public platform::Behaviour {
public:
    static constexpr const char* kRowTemplate = "Youtube Template";

    // The start-up data's videos, positions of which are in `initializedData` once shown.
    std::vector<YoutubeVideo>* youtubeVideoData = nullptr;
    // The positions of the videos already put into the popup.
    std::vector<size_t> initializedData;
    // The popup shows the video list.
    bool motorInitialized = false;
    // The watch page's address (the id goes after "?v=") and where thumbnails are downloaded from,
    // after the web backend's base address (the id goes after it); set where the menu is
    // assembled.
    std::string watchPageURL;
    std::string thumbnailPath;

    void Initialize();
    void InitializeDownload();
    void InsertElement(size_t video);
    // A thumbnail arrived for the video id `url`.
    void OnDownloadThumbnail(const std::string& image, const std::string& url);
    // The first video with that id whose thumbnail state is `initialized`, or none.
    YoutubeVideo* GetData(const std::string& id, bool initialized);
    void OpenYoutubeURL(const YoutubeVideo& element, int index);
    // The videos whose thumbnail is in, in order.
    std::vector<YoutubeVideo> GetInitializedData() const;

    // The watch address of a video id; empty for an id that is not one (only letters, digits,
    // "-" and "_", at most 64).
    static std::string WatchAddress(const std::string& base, const std::string& id);
};

// The row template of the video list.
void RegisterYoutubeTemplates();
